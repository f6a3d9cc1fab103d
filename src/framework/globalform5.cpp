#include "framework/globalform5.h"

#include <QFrame>
#include <QKeyEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "framework/toolbar.h"

TF_Global_Form5::TF_Global_Form5(QWidget* owner) : TForm(owner) {
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const ToolBarFrame frame = buildToolBar(this, layout);
    Panel_ToolBar = frame.panel;
    Panel_TopToolBar = frame.topStrip;
    ToolBar1 = frame.toolBar;
    Bevel_Panel = frame.bevel;
    Panel_Separator_1 = new QFrame(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(1);
    // The bar's first item: buttons added later go after it and before the closing stretch.
    static_cast<QBoxLayout*>(ToolBar1->layout())->insertWidget(0, Panel_Separator_1);
    client_ = new QWidget(this);
    layout->addWidget(client_, 1);
    // Single border: the window keeps the size it was given.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
}

void TF_Global_Form5::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) TForm::keyPressEvent(event);
}

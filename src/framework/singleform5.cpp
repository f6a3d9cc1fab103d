#include "framework/singleform5.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QFrame>
#include <QToolButton>

#include "framework/toolbar.h"
#include "platform/ui/application.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/guard.h"

TF_Single_Form5::TF_Single_Form5(QWidget* owner) : TF_Global_Form5(owner) {
    setObjectName(QStringLiteral("F_Single_Form5"));
    B_Sair = addToolButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"));
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(Qt::Key_Escape);
    addAction(Sair1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(mapToGlobal(at)); });
    connect(B_Sair, &QToolButton::clicked, this, [this] { platform::ui::guarded(this, [this] { B_SairClick(); }); });
    connect(Sair1, &QAction::triggered, this, [this] { platform::ui::guarded(this, [this] { Sair1Click(); }); });
    // Sizeable, with the system menu and minimise only.
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    qApp->installEventFilter(this);
}

void TF_Single_Form5::FormCreate() { platform::ui::processMessages(); }

void TF_Single_Form5::B_SairClick() { close(); }

void TF_Single_Form5::Sair1Click() { B_Sair->click(); }

// Enter keeps its meaning in a multi-line editor and in a grid-suite grid.
bool TF_Single_Form5::FormKeyPress(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    QWidget* active = focusWidget();
    platform::ui::DataGrid* grid = platform::ui::DataGrid::of(active);
    if (qobject_cast<QPlainTextEdit*>(active) || qobject_cast<QTextEdit*>(active)) return false;
    if (grid && grid->Kind() != platform::ui::GridKind::Classic) return false;
    return enterKeyNavigation(this, active);
}

bool TF_Single_Form5::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only the first delivery: a key a control passes on reaches its parents again.
    if (event->type() != QEvent::KeyPress || !widget || widget != focusWidget() || widget->window() != this) {
        return false;
    }
    bool used = false;
    platform::ui::guarded(this, [&] { used = FormKeyPress(static_cast<QKeyEvent*>(event)->key()); });
    return used;
}

#include "framework/toolbar.h"

#include <QFrame>
#include <QStyle>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/datagrid.h"

namespace {

QFrame* whitePanel(QWidget* parent, const char* name, int height) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFixedHeight(height);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

}  // namespace

ToolBarFrame buildToolBar(QWidget* window, QVBoxLayout* layout) {
    ToolBarFrame frame;
    frame.panel = whitePanel(window, "Panel_ToolBar", 37);
    auto* inner = new QVBoxLayout(frame.panel);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    frame.topStrip = whitePanel(frame.panel, "Panel_TopToolBar", 5);
    // A plain row rather than a tool bar widget: windows show and hide buttons directly.
    frame.toolBar = whitePanel(frame.panel, "ToolBar1", 30);
    auto* row = new QHBoxLayout(frame.toolBar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    row->addStretch();
    inner->addWidget(frame.topStrip);
    inner->addWidget(frame.toolBar);
    frame.bevel = new QFrame(window);
    frame.bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    frame.bevel->setFrameShape(QFrame::HLine);
    frame.bevel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(frame.panel);
    layout->addWidget(frame.bevel);
    return frame;
}

namespace {

void append(QFrame* toolBar, QWidget* widget) {
    auto* row = static_cast<QHBoxLayout*>(toolBar->layout());
    row->insertWidget(row->count() - 1, widget);
}

}  // namespace

QToolButton* addToolButton(QFrame* toolBar, const QString& name, const QString& caption, const QString& hint,
                           int width) {
    auto* button = new QToolButton(toolBar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(width, 26);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setBold(true);
    button->setFont(font);
    // A disabled button greys, as the toolkit draws it.
    button->setStyleSheet(QStringLiteral("QToolButton { color: navy; } QToolButton:disabled { color: gray; }"));
    append(toolBar, button);
    return button;
}

void placeBefore(QWidget* widget, QWidget* before) {
    auto* row = static_cast<QHBoxLayout*>(before->parentWidget()->layout());
    row->removeWidget(widget);
    row->insertWidget(row->indexOf(before), widget);
}

void addToolSeparator(QFrame* toolBar, const QString& name, int width) {
    auto* gap = new QWidget(toolBar);
    gap->setObjectName(name);
    gap->setFixedWidth(width);
    append(toolBar, gap);
}

bool enterKeyNavigation(QWidget* window, QWidget* active) {
    if (platform::ui::DataGrid* grid = platform::ui::DataGrid::of(active)) {
        const int next = grid->SelectedIndex() + 1;
        grid->setSelectedIndex(next < grid->ShownColumnCount() ? next : 0);
        return false;
    }
    QWidget* start = active ? active : window;
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window) && w->window() == window) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}

#include "platform/ui/callercontrols.h"

#include <QProgressBar>
#include <QStatusBar>

namespace platform::ui {

void resetStatusBar(QStatusBar* bar, const QString& text) {
    if (!bar) return;
    for (QWidget* panel : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) bar->removeWidget(panel);
    bar->showMessage(text);
}

void showStatusText(QStatusBar* bar, const QString& text) {
    if (bar) bar->showMessage(text);
}

void startGauge(QProgressBar* gauge, int maximum) {
    if (!gauge) return;
    gauge->setMaximum(maximum);
    gauge->setValue(0);
}

void advanceGauge(QProgressBar* gauge) {
    if (gauge) gauge->setValue(gauge->value() + 1);
}

void showPanel(QWidget* panel, bool visible) {
    if (!panel) return;
    panel->setVisible(visible);
    if (visible) panel->repaint();
}

}  // namespace platform::ui

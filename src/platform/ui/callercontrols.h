#pragma once

#include <QString>

class QProgressBar;
class QStatusBar;
class QWidget;

// What the module's workers do to the controls a caller hands them; GUI thread only,
// and nothing when the control is null.
namespace platform::ui {

// Drops the status bar's panels and shows the text in its single simple panel.
void resetStatusBar(QStatusBar* bar, const QString& text);
void showStatusText(QStatusBar* bar, const QString& text);
void startGauge(QProgressBar* gauge, int maximum);
void advanceGauge(QProgressBar* gauge);
// Shows (painted at once) or hides a panel.
void showPanel(QWidget* panel, bool visible);

}  // namespace platform::ui

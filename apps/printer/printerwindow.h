#pragma once

#include <QMainWindow>

#include "labelhistory.h"

class LabelView;
namespace virtualprinter {
class PrinterListener;
}
class QListWidget;
class QPlainTextEdit;

// The printer on the desk: the labels received (time, size, copies), the selected one
// drawn at its real size and zoomable, and its ZPL beside it. It keeps the newest labels
// within the history's bounds.
class PrinterWindow : public QMainWindow {
    Q_OBJECT
public:
    PrinterWindow(quint16 port, int dpi, QWidget* parent = nullptr);

    void addLabel(const virtualprinter::ReceivedLabel& label);
    // The panel's toggles (paused, paper out, head open) for the printer's listener.
    void showPanel(virtualprinter::PrinterListener& listener);

private:
    void select(int row);
    void drawSelected();
    void saveAsPng();
    void updateStatus();

    quint16 port_;
    int dpi_;
    virtualprinter::LabelHistory labels_;
    bool drawPending_ = false;
    QListWidget* list_;
    LabelView* view_;
    QPlainTextEdit* zpl_;
};

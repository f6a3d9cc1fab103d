#pragma once

#include <QLabel>
#include <QScrollArea>

#include "labeldrawing.h"

class LabelCanvas;

// A label drawn at its real size on the screen, times a zoom factor, with what the
// printer could not draw listed under it. Whatever the label's size and the zoom, it
// keeps at most a reduced copy of the label and paints only what is in view.
class LabelView : public QScrollArea {
    Q_OBJECT
public:
    LabelView(int dpi, QWidget* parent = nullptr);

    void setDrawing(const virtualprinter::LabelDrawing& drawing);
    const virtualprinter::LabelDrawing& drawing() const { return drawing_; }
    void zoomBy(double factor);
    void realSize();

private:
    void refresh();

    int dpi_;
    double zoom_ = 1.0;
    virtualprinter::LabelDrawing drawing_;
    LabelCanvas* picture_;
    QLabel* notes_;
};

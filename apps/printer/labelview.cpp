/*
 * Shows a label in a scroll area with its notes below. A new drawing or zoom is stored and then
 * goes through one refresh, which works out the screen pixels per printer dot and hands picture
 * and scale to the canvas. The canvas fixes its own size from them, which sets how far the area
 * scrolls, and prepares what its paint events will use.
 */
#include "labelview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr double kMinimumZoom = 0.1;
constexpr double kMaximumZoom = 16;
// Rows of a label reduced at a time, so that no full-size copy in colour is ever made.
constexpr int kReducedBand = 256;

// A one-bit label reduced with smoothing, band by band.
QImage reduced(const QImage& label, double perDot) {
    // At least one pixel each way, as a very small scale would otherwise round to an empty image.
    const QSize size = (QSizeF(label.size()) * perDot).toSize().expandedTo(QSize(1, 1));
    QImage out(size, QImage::Format_Grayscale8);
    out.fill(255);
    QPainter painter(&out);
    for (int y = 0; y < label.height(); y += kReducedBand) {
        const QImage band = label.copy(0, y, label.width(), std::min(kReducedBand, label.height() - y));
        // Both edges are rounded from label rows, so one band ends where the next begins: at 0.3
        // pixels per dot the first covers 0 to 77 and the second 77 to 154. A last band of a
        // single row, 256 to 257, rounds to 77 at both ends and is skipped.
        const int top = int(std::lround(y * perDot));
        const int bottom = int(std::lround((y + band.height()) * perDot));
        if (bottom <= top) continue;
        painter.drawImage(QPoint(0, top), band.convertToFormat(QImage::Format_Grayscale8)
                                              .scaled(size.width(), bottom - top, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return out;
}

}  // namespace

// The label itself: reduced once when shown smaller than its dots, else painted dot for
// dot from the part in view.
class LabelCanvas : public QWidget {
public:
    void setLabel(const QImage& label, double perDot) {
        label_ = label;
        perDot_ = perDot;
        reduced_ = perDot < 1 && !label.isNull() ? reduced(label, perDot) : QImage();
        setFixedSize(label.isNull() ? QSize(0, 0) : (QSizeF(label.size()) * perDot).toSize().expandedTo(QSize(1, 1)));
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (label_.isNull()) return;
        QPainter painter(this);
        if (!reduced_.isNull()) {
            // The reduced copy has the size of the canvas, so the same rectangle serves as target
            // and source.
            painter.drawImage(event->rect(), reduced_, event->rect());
            return;
        }
        // Converts the exposed pixels to whole dots, with one more on each side so that partly
        // exposed dots are covered. At 4 pixels per dot, pixels 10 to 30 are dots 2.5 to 7.5,
        // widened to 1 to 9 and painted from 4 to 36.
        const QRect dots = QRectF(QPointF(event->rect().topLeft()) / perDot_, QSizeF(event->rect().size()) / perDot_)
                               .toAlignedRect()
                               .adjusted(-1, -1, 1, 1)
                               .intersected(label_.rect());
        if (dots.isEmpty()) return;
        painter.drawImage(QRectF(QPointF(dots.topLeft()) * perDot_, QSizeF(dots.size()) * perDot_),
                          label_.copy(dots).convertToFormat(QImage::Format_Grayscale8));
    }

private:
    QImage label_;
    QImage reduced_;
    double perDot_ = 1;
};

// The canvas and the notes start without a parent; the page's layout gives them one, and the
// scroll area owns the page.
LabelView::LabelView(int dpi, QWidget* parent)
    : QScrollArea(parent), dpi_(dpi), picture_(new LabelCanvas), notes_(new QLabel) {
    auto* page = new QWidget;
    page->setStyleSheet(QStringLiteral("background: #808080;"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(picture_, 0, Qt::AlignHCenter);
    notes_->setStyleSheet(QStringLiteral("color: #ffff80; font-weight: bold;"));
    layout->addWidget(notes_, 0, Qt::AlignHCenter);
    layout->addStretch();
    setWidget(page);
    setWidgetResizable(true);
}

void LabelView::setDrawing(const virtualprinter::LabelDrawing& drawing) {
    drawing_ = drawing;
    refresh();
}

void LabelView::zoomBy(double factor) {
    // The product is clamped, not the factor: doubling a zoom of 10 stops at 16, and halving it
    // then gives 8.
    zoom_ = std::clamp(zoom_ * factor, kMinimumZoom, kMaximumZoom);
    refresh();
}

void LabelView::realSize() {
    zoom_ = 1.0;
    refresh();
}

void LabelView::refresh() {
    notes_->setText(drawing_.notes.join(QLatin1Char('\n')));
    notes_->setVisible(!drawing_.notes.isEmpty());
    // Screen pixels per printer dot for the label's real size.
    const QScreen* screen = this->screen();
    // With 96 pixels an inch, a pixel ratio of 1 and a 203 dpi printer, a dot takes about 0.473
    // pixels, so 812 dots span 384 pixels, or 4 inches.
    const double perDot = screen->physicalDotsPerInch() / screen->devicePixelRatio() / dpi_ * zoom_;
    picture_->setLabel(drawing_.image, perDot);
}

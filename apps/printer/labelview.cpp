#include "labelview.h"

#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr double kMinimumZoom = 0.1;
constexpr double kMaximumZoom = 16;

}  // namespace

LabelView::LabelView(int dpi, QWidget* parent)
    : QScrollArea(parent), dpi_(dpi), picture_(new QLabel), notes_(new QLabel) {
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
    if (drawing_.image.isNull()) {
        picture_->clear();
        return;
    }
    // Screen pixels per printer dot for the label's real size.
    const QScreen* screen = this->screen();
    const double perDot = screen->physicalDotsPerInch() / screen->devicePixelRatio() / dpi_ * zoom_;
    const QSize size = (QSizeF(drawing_.image.size()) * perDot).toSize().expandedTo(QSize(1, 1));
    picture_->setPixmap(QPixmap::fromImage(drawing_.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

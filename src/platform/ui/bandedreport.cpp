#include "platform/ui/bandedreport.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "platform/core/dateformat.h"
#include "platform/db/dataset.h"
#include "platform/ui/modal.h"

namespace platform::ui {

namespace report {

Item* Band::item(const QString& itemName) {
    for (Item& i : items) {
        if (i.name == itemName) return &i;
    }
    return nullptr;
}

}  // namespace report

namespace {

constexpr double kPixelsPerInch = 96.0;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kA4Width = 210.0;
constexpr double kA4Height = 297.0;

int toPixels(double millimetres) { return static_cast<int>(millimetres * kPixelsPerInch / kMillimetresPerInch + 0.5); }

// The painter draws in pixels of 96 per inch whatever the printer's resolution, so a
// font's points become such pixels.
QFont inReportPixels(QFont font) {
    if (font.pointSizeF() > 0) font.setPixelSize(static_cast<int>(font.pointSizeF() * kPixelsPerInch / 72.0 + 0.5));
    return font;
}

}  // namespace

BandedReport::BandedReport() = default;

int BandedReport::bandWidth() const {
    // 718 pixels in portrait, 328 more across the long side.
    const int portrait = toPixels(kA4Width - 2 * marginMillimetres);
    return landscape ? portrait + 328 : portrait;
}

void BandedReport::drawBand(QPainter& painter, report::Band& band, int top, int page) {
    if (band.BeforePrint) band.BeforePrint(band);
    const int width = bandWidth();
    const QRect area(0, top, width, band.height);
    if (band.color.isValid()) painter.fillRect(area, band.color);
    if (band.topEdgeLine) painter.drawLine(0, top, width, top);
    for (const report::Line& line : band.lines) {
        if (line.enabled) painter.drawLine(0, top + line.top, width, top + line.top);
    }
    for (const report::Picture& picture : band.pictures) {
        if (picture.enabled && !picture.image.isNull()) {
            painter.drawImage(picture.geometry.translated(0, top), picture.image);
        }
    }
    for (const report::Item& item : band.items) {
        if (!item.enabled) continue;
        QString text = item.text;
        if (item.kind == report::ItemKind::PrintDateTime) text = printedAt_;
        if (item.kind == report::ItemKind::PageNumber) text = QString::number(page);
        if (item.kind == report::ItemKind::Field) {
            platform::db::Field* field = dataset ? dataset->FindField(item.text) : nullptr;
            text = field ? field->AsString() : QString();
        }
        QRect box = item.geometry.translated(0, top);
        if (item.alignToBand) box = QRect(0, box.top(), width, box.height());
        painter.setFont(inReportPixels(item.font));
        painter.drawText(box, int(item.alignment | Qt::AlignVCenter), text);
    }
}

int BandedReport::print(QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(marginMillimetres, marginMillimetres, marginMillimetres, marginMillimetres),
                           QPageLayout::Millimeter);
    printedAt_ = formatDatePicture(QStringLiteral("dd/mm/yyyy hh:nn:ss"), DateTime::now());
    if (BeforePrint) BeforePrint();
    QPainter painter(&printer);
    const double scale = printer.resolution() / kPixelsPerInch;
    painter.scale(scale, scale);
    painter.setFont(inReportPixels(font));
    const int pageHeight = toPixels((landscape ? kA4Width : kA4Height) - 2 * marginMillimetres);
    const int bodyBottom = pageHeight - pageFooter.height;
    int page = 0;
    const auto startPage = [&] {
        if (page > 0) printer.newPage();
        ++page;
        drawBand(painter, pageHeader, 0, page);
        drawBand(painter, columnHeader, pageHeader.height, page);
        return pageHeader.height + columnHeader.height;
    };
    const auto endPage = [&] { drawBand(painter, pageFooter, bodyBottom, page); };
    int y = startPage();
    if (dataset && dataset->Active()) {
        // The list the report was printed from stays on its row.
        const int recNo = dataset->RecNo();
        struct Restore {
            platform::db::Dataset& d;
            int recNo;
            ~Restore() {
                if (d.Active()) d.setRecNo(recNo);
            }
        } restore{*dataset, recNo};
        for (dataset->First(); !dataset->Eof(); dataset->Next()) {
            if (y + detail.height > bodyBottom) {
                endPage();
                y = startPage();
            }
            drawBand(painter, detail, y, page);
            y += detail.height;
        }
    }
    endPage();
    return page;
}

void BandedReport::printToPdf(const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    print(printer);
}

void previewReport(BandedReport& report) {
    QPrintPreviewDialog preview;
    preview.setWindowTitle(QStringLiteral("Visualização"));
    preview.setWindowState(Qt::WindowMaximized);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&report](QPrinter* printer) { report.print(*printer); });
    if (auto* view = preview.findChild<QPrintPreviewWidget*>()) view->setZoomMode(QPrintPreviewWidget::FitInView);
    execModal(preview);
}

}  // namespace platform::ui

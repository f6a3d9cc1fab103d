#include "platform/ui/bandedreport.h"

#include <QPainter>
#include <algorithm>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "platform/core/dateformat.h"
#include "platform/core/exceptions.h"
#include "platform/db/dataset.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"
#include "platform/ui/operatortext.h"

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

// Why the printer would not start: its file cannot be written, no printer (the print
// service is down or has none), or the printer refused the job.
QString notStarted(const QPrinter& printer) {
    if (!printer.outputFileName().isEmpty()) {
        return operatorText("Não foi possível gravar o arquivo \"%1\".", "No fue posible grabar el archivo \"%1\".",
                            "The file \"%1\" could not be written.")
            .arg(printer.outputFileName());
    }
    if (printer.printerName().isEmpty()) {
        return operatorText(
            "Nenhuma impressora disponível: o serviço de impressão não está em funcionamento ou não há impressora "
            "instalada.",
            "Ninguna impresora disponible: el servicio de impresión no está en funcionamiento o no hay impresora "
            "instalada.",
            "No printer available: the print service is not running or no printer is installed.");
    }
    return operatorText("A impressora \"%1\" não aceitou a impressão.", "La impresora \"%1\" no aceptó la impresión.",
                        "The printer \"%1\" did not accept the print job.")
        .arg(printer.printerName());
}

int toPixels(double millimetres) { return static_cast<int>(millimetres * kPixelsPerInch / kMillimetresPerInch + 0.5); }

// The painter draws in pixels of 96 per inch whatever the printer's resolution, so a
// font's points become such pixels.
QFont inReportPixels(QFont font) {
    if (font.pointSizeF() > 0) font.setPixelSize(static_cast<int>(font.pointSizeF() * kPixelsPerInch / 72.0 + 0.5));
    return font;
}

const QRect kUnbounded(0, 0, 1 << 20, 1 << 20);

int textWidth(QPainter& painter, const QString& text) {
    return painter.boundingRect(kUnbounded, Qt::AlignLeft | Qt::TextSingleLine, text).width();
}

// A text wrapped at a width as the painter's font draws it, at blanks where it can and
// between characters inside a word wider than the width.
std::vector<QString> wrapLines(QPainter& painter, QString text, int width) {
    text.remove(QLatin1Char('\r'));
    const auto fits = [&](const QString& line) { return textWidth(painter, line) <= width; };
    std::vector<QString> lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (QString word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fits(joined)) {
                line = joined;
                continue;
            }
            if (!line.isEmpty()) lines.push_back(line);
            while (word.size() > 1 && !fits(word)) {
                int low = 1, high = static_cast<int>(word.size()) - 1;  // the longest head that fits
                while (low < high) {
                    const int mid = (low + high + 1) / 2;
                    if (fits(word.left(mid))) {
                        low = mid;
                    } else {
                        high = mid - 1;
                    }
                }
                lines.push_back(word.left(low));
                word = word.mid(low);
            }
            line = word;
        }
        lines.push_back(line);
    }
    return lines;
}

QString fieldText(platform::db::Dataset* dataset, const QString& fieldName) {
    platform::db::Field* field = dataset ? dataset->FindField(fieldName) : nullptr;
    return field ? field->AsString() : QString();
}

}  // namespace

BandedReport::BandedReport() = default;

int BandedReport::StretchText::height(const report::Band& band, int lineCount) const {
    if (!item) return band.height;
    return std::max(band.height, item->geometry.top() + lineCount * lineHeight + 2);
}

BandedReport::StretchText BandedReport::stretchOf(QPainter& painter, report::Band& band) const {
    StretchText text;
    for (const report::Item& item : band.items) {
        if (!item.enabled || !item.stretch) continue;
        painter.setFont(inReportPixels(item.font));
        text.item = &item;
        text.lines = wrapLines(painter, fieldText(dataset, item.text), item.geometry.width());
        text.lineHeight = painter.boundingRect(kUnbounded, Qt::AlignLeft, QStringLiteral("Ág")).height();
        break;
    }
    return text;
}

int BandedReport::bandWidth() const {
    // 718 pixels in portrait inside 10 mm margins, 328 more across the long side.
    const int portrait = toPixels(kA4Width - margins.left() - margins.right());
    return landscape ? portrait + 328 : portrait;
}

int BandedReport::drawBand(QPainter& painter, report::Band& band, int top, int page, const StretchText* text,
                           int firstLine, int lineCount) {
    if (!text && band.BeforePrint) band.BeforePrint(band);
    const int width = bandWidth();
    const int height = text ? text->height(band, lineCount) : band.height;
    const QRect area(0, top, width, height);
    if (text && text->item) {
        painter.setFont(inReportPixels(text->item->font));
        const QRect box = text->item->geometry.translated(0, top);
        for (int i = 0; i < lineCount; ++i) {
            painter.drawText(QRect(box.left(), box.top() + i * text->lineHeight, box.width(), text->lineHeight),
                             int(text->item->alignment | Qt::AlignTop), text->lines[size_t(firstLine + i)]);
        }
    }
    // A piece that goes on from the page before shows only the rest of the text.
    if (firstLine > 0) return height;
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
        if (!item.enabled || (text && &item == text->item)) continue;
        QString shown = item.text;
        if (item.kind == report::ItemKind::PrintDateTime) shown = printedAt_;
        if (item.kind == report::ItemKind::PrintDate) shown = printedAt_.section(QLatin1Char(' '), 0, 0);
        if (item.kind == report::ItemKind::PageNumber) shown = QString::number(page);
        if (item.kind == report::ItemKind::Field) shown = fieldText(dataset, item.text);
        QRect box = item.geometry.translated(0, top);
        if (item.alignToBand) box = QRect(0, box.top(), width, box.height());
        painter.setFont(inReportPixels(item.font));
        // A value wider than its place is cut short rather than run into the next one.
        if (item.kind == report::ItemKind::Field) shown = painter.fontMetrics().elidedText(shown, Qt::ElideRight, box.width());
        painter.drawText(box, int(item.alignment | Qt::AlignVCenter), shown);
    }
    return height;
}

void BandedReport::printDetail(QPainter& painter, int& y, int bodyTop, int bodyBottom, const int& page,
                               const std::function<int()>& nextPage) {
    if (detail.BeforePrint) detail.BeforePrint(detail);
    const StretchText text = stretchOf(painter, detail);
    const int all = static_cast<int>(text.lines.size());
    // A row that fits on a page of its own starts one rather than being split.
    if (y + text.height(detail, all) > bodyBottom && y > bodyTop && text.height(detail, all) <= bodyBottom - bodyTop) {
        y = nextPage();
    }
    int first = 0;
    while (true) {
        int count = all - first;
        if (text.item && y + text.height(detail, count) > bodyBottom) {
            count = std::clamp((bodyBottom - y - text.item->geometry.top() - 2) / text.lineHeight, 0, count);
        }
        const bool fits = text.item ? count > 0 || all == first : y + detail.height <= bodyBottom;
        if (!fits && y > bodyTop) {
            y = nextPage();
            continue;
        }
        // A page too short for even one line still gets one.
        if (!fits && text.item) count = 1;
        y += drawBand(painter, detail, y, page, &text, first, count);
        first += count;
        if (first >= all) return;
        y = nextPage();
    }
}

int BandedReport::print(QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(margins, QPageLayout::Millimeter);
    printedAt_ = formatDatePicture(QStringLiteral("dd/mm/yyyy hh:nn:ss"), DateTime::now());
    if (BeforePrint) BeforePrint();
    QPainter painter(&printer);
    if (!painter.isActive()) throw platform::Exception(notStarted(printer));
    const double scale = printer.resolution() / kPixelsPerInch;
    painter.scale(scale, scale);
    painter.setFont(inReportPixels(font));
    const int pageHeight = toPixels((landscape ? kA4Width : kA4Height) - margins.top() - margins.bottom());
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
        const int bodyTop = y;
        const auto nextPage = [&] {
            endPage();
            return startPage();
        };
        for (dataset->First(); !dataset->Eof(); dataset->Next()) printDetail(painter, y, bodyTop, bodyBottom, page, nextPage);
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
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&](QPrinter* printer) { guarded(&preview, [&] { report.print(*printer); }); });
    if (auto* view = preview.findChild<QPrintPreviewWidget*>()) view->setZoomMode(QPrintPreviewWidget::FitInView);
    execModal(preview);
}

}  // namespace platform::ui

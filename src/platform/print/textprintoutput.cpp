#include "platform/print/textprintoutput.h"

#include "platform/print/cupsjob.h"
#include "platform/print/portoutput.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <utility>

namespace platform::print {

TextPrintOutput::TextPrintOutput(QString printer) : printerName_(std::move(printer)) {}

bool TextPrintOutput::open() {
    if (printerName_.isEmpty())
        return false;
    printer_.setPrinterName(printerName_);
    // Qt falls back to writing a PDF file for a printer it does not know; that is no job.
    if (printer_.outputFormat() != QPrinter::NativeFormat || printer_.printerName() != printerName_)
        return false;
    // Qt's own submission does not report a job the server refused: render the printer's
    // pages into a file and queue that ourselves.
    const QPageLayout layout = printer_.pageLayout();
    const int resolution = printer_.resolution();
    if (!pages_.open())
        return false;
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(pages_.fileName());
    printer_.setPageLayout(layout);
    printer_.setResolution(resolution);
    if (!painter_.begin(&printer_))
        return false;
    const QFontMetricsF metrics(painter_.font(), &printer_);
    ascent_ = metrics.ascent();
    lineSpacing_ = metrics.lineSpacing();
    return true;
}

bool TextPrintOutput::write(const QByteArray& data) {
    if (!painter_.isActive())
        return false;
    // CR LF, LF and CR each end a line.
    const QString text = decoder_.decode(data);
    for (const QChar c : text) {
        const bool lineEnd = c == u'\r' || c == u'\n';
        if (lineEnd && !(c == u'\n' && afterCarriageReturn_) && !drawLine(std::exchange(pendingLine_, {})))
            return false;
        if (!lineEnd)
            pendingLine_.append(c);
        afterCarriageReturn_ = c == u'\r';
    }
    return true;
}

bool TextPrintOutput::close() {
    if (!painter_.isActive())
        return true;
    const bool lastLineDrawn = pendingLine_.isEmpty() || drawLine(std::exchange(pendingLine_, {}));
    return painter_.end() && lastLineDrawn &&
           !queueFile(printerName_, pages_.fileName(), QCoreApplication::applicationName(), CupsJob::Format::Pdf);
}

bool TextPrintOutput::drawLine(const QString& line) {
    if (lineTop_ > 0 && lineTop_ + lineSpacing_ > printer_.height()) {
        if (!printer_.newPage())
            return false;
        lineTop_ = 0;
    }
    painter_.drawText(QPointF(0, lineTop_ + ascent_), line);
    lineTop_ += lineSpacing_;
    return true;
}

std::unique_ptr<Output> textPrintOutput(const QString& printer) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    return std::make_unique<TextPrintOutput>(printer);
}

}  // namespace platform::print

#pragma once

#include "platform/print/output.h"

#include <QPainter>
#include <QPrinter>
#include <QString>
#include <QStringDecoder>
#include <QTemporaryFile>

namespace platform::print {

// The print-text channel: a job on a printer in which every line of UTF-8 text is drawn
// below the previous one with the printer's default font, a new page when one is full.
// The pages are laid out for the printer and queued as one PDF job when closing, so the
// server's answer to the job is the answer of close().
class TextPrintOutput final : public Output {
public:
    explicit TextPrintOutput(QString printer);
    bool open() override;
    bool write(const QByteArray& data) override;
    bool close() override;

private:
    bool drawLine(const QString& line);

    QString printerName_;
    QTemporaryFile pages_;
    QPrinter printer_{QPrinter::HighResolution};
    QPainter painter_;
    QStringDecoder decoder_{QStringDecoder::Utf8};
    QString pendingLine_;
    bool afterCarriageReturn_ = false;
    qreal ascent_ = 0;
    qreal lineSpacing_ = 0;
    qreal lineTop_ = 0;
};

}  // namespace platform::print

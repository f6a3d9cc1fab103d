/*
 * Turns received labels into jobs, and jobs into pictures or list lines. Taking a job is the one
 * step that changes the printer's memory, so jobs must be taken in the order they came. Drawing
 * and describing work from the finished job and the resolution, and can be repeated in any order.
 */
#include "labelprinter.h"

#include "printerlimits.h"
#include "zplcommands.h"

namespace virtualprinter {

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

QString megabytes(qint64 bytes) { return QString::number(bytes / kMegabyte, 'f', 1) + QStringLiteral(" MB"); }

QString refusal(qint64 size) {
    return QStringLiteral("refused: %1 is more than the printer's %2 buffer").arg(megabytes(size), megabytes(kMaxFormatBytes));
}

}  // namespace

// The copy of the memory is made after the job's commands have acted on it, so the job sees what
// it stored itself. A refused job runs no commands and leaves the memory as it was.
PrintedJob LabelPrinter::take(const ReceivedLabel& label) {
    PrintedJob job{label, {}, {}, {}};
    if (label.refusedSize > 0) {
        job.effect.prints = false;
        job.effect.notes << refusal(label.refusedSize);
    } else {
        job.effect = memory_.take(splitCommands(label.zpl));
    }
    job.memory = memory_;
    job.facts = readLabelFacts(label.zpl, dpi_, memory_);
    return job;
}

// A refused job needs no text here, as its reason is already among the effect's notes, which go
// ahead of those from the drawing.
LabelDrawing LabelPrinter::draw(const PrintedJob& job) const {
    LabelDrawing drawing;
    if (job.effect.prints) drawing = drawLabel(job.label.zpl, dpi_, job.memory);
    else if (job.label.refusedSize == 0 && !job.effect.stored.isEmpty())
        drawing.notes << QStringLiteral("nothing printed: stored %1").arg(job.effect.stored.join(QStringLiteral(", ")));
    drawing.notes = job.effect.notes + drawing.notes;
    return drawing;
}

QString describe(const PrintedJob& job, int dpi) {
    QString text = job.label.time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ");
    if (job.label.refusedSize > 0) return text + refusal(job.label.refusedSize);
    if (job.effect.prints) {
        // Held as a double so that sizes round to the nearest millimetre: at 8 dots per mm, 806
        // dots give 100.75 and show as 101.
        const double perMm = dotsPerMm(dpi);
        const int copies = job.facts.copies;
        text += QStringLiteral("%1 × %2 mm  %3")
                    .arg(job.facts.dots.width() / perMm, 0, 'f', 0)
                    .arg(job.facts.dots.height() / perMm, 0, 'f', 0)
                    .arg(copies == 1 ? QStringLiteral("1 copy") : QStringLiteral("%1 copies").arg(copies));
    } else {
        text += job.effect.stored.isEmpty() ? QStringLiteral("nothing printed")
                                            : QStringLiteral("stored %1").arg(job.effect.stored.join(QStringLiteral(", ")));
    }
    if (!job.label.complete) text += QStringLiteral("  (incomplete)");
    return text;
}

}  // namespace virtualprinter

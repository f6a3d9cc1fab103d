/*
 * Builds the line of text that describes a job from its arrival time and the facts read out of its
 * ZPL.
 */
#include "receivedlabel.h"

#include "labeldrawing.h"

namespace virtualprinter {

QString describe(const ReceivedLabel& label, int dpi) {
    const LabelFacts facts = readLabelFacts(label.zpl, dpi);
    // Sizes are rounded to whole millimetres: at 8 dots per mm, 800 dots read as 100.
    const double perMm = dotsPerMm(dpi);
    QString text = QStringLiteral("%1  %2 × %3 mm  %4")
                       .arg(label.time.toString(QStringLiteral("HH:mm:ss")))
                       .arg(facts.dots.width() / perMm, 0, 'f', 0)
                       .arg(facts.dots.height() / perMm, 0, 'f', 0)
                       .arg(facts.copies == 1 ? QStringLiteral("1 copy") : QStringLiteral("%1 copies").arg(facts.copies));
    if (!label.complete) text += QStringLiteral("  (incomplete)");
    return text;
}

}  // namespace virtualprinter

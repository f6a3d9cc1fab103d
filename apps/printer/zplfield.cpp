/*
 * Maps a field's upright frame to label dots and sets its ink, replacing the painter's transform
 * and leaving the new state in place, so callers save and restore around it.
 */
#include "zplfield.h"

namespace virtualprinter {

namespace {

struct Turn {
    char orientation;
    int degrees;
};
const Turn kTurns[] = {{'N', 0}, {'R', 90}, {'I', 180}, {'B', 270}};

int degreesOf(char orientation) {
    for (const Turn& t : kTurns) {
        if (t.orientation == orientation) return t.degrees;
    }
    // An unknown orientation is drawn upright.
    return 0;
}

}  // namespace

void beginField(QPainter& painter, const Placement& placement, QSizeF size, QPointF anchor, bool white) {
    QTransform turn;
    turn.rotate(degreesOf(placement.orientation));
    QTransform frame;
    if (placement.typeset) {
        // The anchor moves to (0, 0) before the turn, so it lands on the origin at any angle.
        frame.translate(-anchor.x(), -anchor.y());
        frame *= turn;
    } else {
        // The turned content's bounding box starts at the origin.
        const QRectF box = turn.mapRect(QRectF(QPointF(0, 0), size));
        // A 100 × 20 field turned by 90° covers x from -20 to 0, so it is shifted right by 20.
        frame = turn;
        frame *= QTransform::fromTranslate(-box.left(), -box.top());
    }
    frame *= QTransform::fromTranslate(placement.origin.x(), placement.origin.y());
    painter.setTransform(frame);
    // XOR with white flips the dots below; black would leave them unchanged.
    const QColor ink = placement.reverse || white ? Qt::white : Qt::black;
    painter.setCompositionMode(placement.reverse ? QPainter::RasterOp_SourceXorDestination
                                                 : QPainter::CompositionMode_SourceOver);
    painter.setPen(ink);
    painter.setBrush(ink);
}

}  // namespace virtualprinter

#include "zplgraphic.h"

#include <QPainterPath>

namespace virtualprinter {

namespace {

int orDefault(const QByteArray& value, int otherwise) { return value.isEmpty() ? otherwise : value.toInt(); }

QPainterPath rounded(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

}  // namespace

BoxSettings readBoxCommand(const ZplCommand& command) {
    BoxSettings box;
    box.thickness = std::max(1, orDefault(command.parameter(2), 1));
    // A side thinner than the border is as thick as the border.
    box.width = std::max(box.thickness, orDefault(command.parameter(0), box.thickness));
    box.height = std::max(box.thickness, orDefault(command.parameter(1), box.thickness));
    box.white = command.parameter(3).toUpper() == "W";
    box.rounding = std::clamp(orDefault(command.parameter(4), 0), 0, 8);
    return box;
}

void drawBox(QPainter& painter, const Placement& placement, const BoxSettings& box) {
    painter.save();
    Placement upright = placement;
    upright.orientation = 'N';
    beginField(painter, upright, QSizeF(box.width, box.height), QPointF(0, box.height), box.white);
    const QRectF outer(0, 0, box.width, box.height);
    const double radius = box.rounding / 8.0 * std::min(box.width, box.height) / 2.0;
    QPainterPath ring = rounded(outer, radius);
    const QRectF inner = outer.adjusted(box.thickness, box.thickness, -box.thickness, -box.thickness);
    if (inner.width() > 0 && inner.height() > 0) ring = ring.subtracted(rounded(inner, std::max(0.0, radius - box.thickness)));
    painter.fillPath(ring, painter.brush());
    painter.restore();
}

}  // namespace virtualprinter

/*
 * Reads the shape commands into ShapeSettings and paints shapes and one-bit images at a field's
 * placement. A shape is built as a path in its own frame, with its border cut out as an area
 * rather than stroked, so the ink stays within the given width and height. beginField then
 * supplies the transform and ink for the fill. Both draw functions save and restore the painter
 * around it.
 */
#include "zplgraphic.h"

#include <QPainterPath>

namespace virtualprinter {

namespace {

constexpr int kMaxRounding = 8;

QPainterPath rounded(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath ellipse(const QRectF& rect) {
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

// A ring of the border's thickness inside `outer`; solid when the border fills it.
QPainterPath ring(const QRectF& outer, int thickness, QPainterPath (*shape)(const QRectF&)) {
    QPainterPath path = shape(outer);
    // A 100 × 60 shape with a border of 10 leaves a hole of 80 × 40; with a border of 30 the hole
    // has no height and the shape stays solid.
    const QRectF inner = outer.adjusted(thickness, thickness, -thickness, -thickness);
    if (inner.width() > 0 && inner.height() > 0) path = path.subtracted(shape(inner));
    return path;
}

QPainterPath outline(const ShapeSettings& shape) {
    const QRectF outer(0, 0, shape.width, shape.height);
    switch (shape.kind) {
    case ShapeSettings::Circle:
    case ShapeSettings::Ellipse:
        return ring(outer, shape.thickness, ellipse);
    case ShapeSettings::Diagonal: {
        // The border is measured across, as the head draws it row by row.
        const double w = shape.width;
        const double h = shape.height;
        // A border wider than the shape would make w - t negative and push the corners outside it.
        const double t = std::min<double>(shape.thickness, w);
        QPainterPath path;
        path.addPolygon(shape.leansLeft ? QPolygonF{{0, 0}, {t, 0}, {w, h}, {w - t, h}}
                                        : QPolygonF{{0, h}, {t, h}, {w, 0}, {w - t, 0}});
        path.closeSubpath();
        return path;
    }
    case ShapeSettings::Box:
        break;
    }
    // Rounding 8 gives half the shorter side: a 200 × 80 box gets a radius of 40, and with
    // rounding 4 a radius of 20.
    const double radius = shape.rounding / double(kMaxRounding) * std::min(shape.width, shape.height) / 2.0;
    QPainterPath path = rounded(outer, radius);
    const QRectF inner = outer.adjusted(shape.thickness, shape.thickness, -shape.thickness, -shape.thickness);
    // The hole's radius is smaller by the border, which keeps the border equally thick around the
    // corners; it becomes square once the border exceeds the radius.
    if (inner.width() > 0 && inner.height() > 0) path = path.subtracted(rounded(inner, std::max(0.0, radius - shape.thickness)));
    return path;
}

}  // namespace

std::optional<ShapeSettings> readShapeCommand(const ZplCommand& command) {
    if (command.prefix != '^') return std::nullopt;
    ShapeSettings shape;
    if (command.code == "GB") {
        // Read first, because both sides fall back on it. A thickness given as 0 or less becomes
        // 1.
        shape.thickness = std::max(1, command.number(2, 1));
        // A side thinner than the border is as thick as the border.
        shape.width = std::max(shape.thickness, command.number(0, shape.thickness));
        // "^GB200,0,3" therefore gives 200 × 3, a solid horizontal line, as no hole fits in it.
        shape.height = std::max(shape.thickness, command.number(1, shape.thickness));
        shape.white = command.letter(3, 'B') == 'W';
        shape.rounding = std::clamp(command.number(4, 0), 0, kMaxRounding);
    } else if (command.code == "GC") {
        shape.kind = ShapeSettings::Circle;
        // One number sets both sides, so the ellipse path comes out as a circle.
        shape.width = shape.height = std::max(3, command.number(0, 3));
        shape.thickness = std::max(1, command.number(1, 1));
        shape.white = command.letter(2, 'B') == 'W';
    } else if (command.code == "GE" || command.code == "GD") {
        shape.kind = command.code == "GE" ? ShapeSettings::Ellipse : ShapeSettings::Diagonal;
        shape.thickness = std::max(1, command.number(2, 1));
        // A missing side takes the thickness, but unlike a box, a side given thinner than the
        // border keeps its size, down to 1.
        shape.width = std::max(1, command.number(0, shape.thickness));
        shape.height = std::max(1, command.number(1, shape.thickness));
        shape.white = command.letter(3, 'B') == 'W';
        const char lean = command.letter(4, 'R');
        shape.leansLeft = lean == 'L' || lean == '\\';
    } else {
        return std::nullopt;
    }
    return shape;
}

void drawShape(QPainter& painter, const Placement& placement, const ShapeSettings& shape) {
    painter.save();
    Placement upright = placement;
    // Shapes are not turned with the field orientation; only the position, ^FT and reverse
    // settings carry over.
    upright.orientation = 'N';
    beginField(painter, upright, QSizeF(shape.width, shape.height), QPointF(0, shape.height), shape.white);
    painter.fillPath(outline(shape), painter.brush());
    painter.restore();
}

void drawGraphic(QPainter& painter, const Placement& placement, const QImage& graphic, int magnifyX, int magnifyY) {
    painter.save();
    // The size in label dots, after magnification, since beginField places and turns the field by
    // it.
    const QSizeF size(graphic.width() * magnifyX, graphic.height() * magnifyY);
    beginField(painter, placement, size, QPointF(0, size.height()));
    // Must follow beginField, which replaces the whole transform and would discard an earlier
    // scale.
    painter.scale(magnifyX, magnifyY);
    if (placement.reverse) {
        // Reversing turns the dots under the ink: draw it white onto the XOR.
        QImage white = graphic;
        // Colour 1 is the ink. Changing it detaches the copy, so the caller's image keeps its
        // colours.
        white.setColor(1, qRgb(255, 255, 255));
        painter.drawImage(QPointF(0, 0), white);
    } else {
        painter.drawImage(QPointF(0, 0), graphic);
    }
    painter.restore();
}

}  // namespace virtualprinter

#pragma once

#include <QImage>
#include <optional>

#include "zplcommands.h"
#include "zplfield.h"

namespace virtualprinter {

// ^GB box (a line when one side is as thin as the border), ^GC circle, ^GE ellipse and
// ^GD diagonal line.
struct ShapeSettings {
    enum Kind { Box, Circle, Ellipse, Diagonal };
    Kind kind = Box;
    int width = 1;
    int height = 1;
    int thickness = 1;
    bool white = false;
    int rounding = 0;        // ^GB: 0 (square) to 8
    bool leansLeft = false;  // ^GD: "\" rather than "/"
};

// The shape a command draws, or nothing when it draws none.
std::optional<ShapeSettings> readShapeCommand(const ZplCommand& command);
void drawShape(QPainter& painter, const Placement& placement, const ShapeSettings& shape);

// A one-bit graphic (^GF, ^XG, ^IM), each dot magnified `magnifyX` × `magnifyY`; its
// blank dots leave what lies under them.
void drawGraphic(QPainter& painter, const Placement& placement, const QImage& graphic, int magnifyX = 1, int magnifyY = 1);

}  // namespace virtualprinter

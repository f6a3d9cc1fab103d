#pragma once

#include "zplcommands.h"
#include "zplfield.h"

namespace virtualprinter {

// ^GB: a box (or a line, when one side is as thin as the border).
struct BoxSettings {
    int width = 1;
    int height = 1;
    int thickness = 1;
    bool white = false;
    int rounding = 0;  // 0 (square) to 8
};

BoxSettings readBoxCommand(const ZplCommand& command);
void drawBox(QPainter& painter, const Placement& placement, const BoxSettings& box);

}  // namespace virtualprinter

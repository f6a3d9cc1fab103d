#pragma once

#include <QString>
#include <optional>

#include "zplfield.h"

namespace virtualprinter {

struct FontSettings {
    char name = 'A';
    char orientation = 'N';
    int height = 9;  // dots
    int width = 5;   // dots
};

// ^FB: text wrapped at word breaks into a block of lines ("\&" breaks a line too).
struct FieldBlock {
    int width = 0;
    int lines = 1;
    int spacing = 0;          // extra dots between lines
    char justification = 'L'; // L, C, R, J
    int indent = 0;           // hanging indent of the lines after the first
};

// Draws a text field; text beyond the block's last line prints over that line, as on
// the printer.
void drawText(QPainter& painter, Placement placement, const FontSettings& font, const std::optional<FieldBlock>& block,
              const QString& text);

}  // namespace virtualprinter

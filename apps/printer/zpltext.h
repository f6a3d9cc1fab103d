#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "zplfield.h"

namespace virtualprinter {

// A font as a format asks for it (^A, ^CF); 0 leaves a size to the font.
struct FontSettings {
    char name = 'A';
    char orientation = 'N';
    int height = 0;  // dots
    int width = 0;   // dots
};

// ^FP: characters set left to right (H), top to bottom (V) or in reverse order (R), with
// extra dots between them.
struct FieldParameter {
    char direction = 'H';
    int gap = 0;
};

// ^FB and ^TB: text wrapped at word breaks into a block of lines ("\&" breaks a line too).
struct FieldBlock {
    int width = 0;
    int lines = 1;
    int spacing = 0;            // extra dots between lines
    char justification = 'L';   // L, C, R, J (both edges, the last line of a paragraph left)
    int indent = 0;             // hanging indent of the lines after the first
    bool dropsExtraLines = false; // ^TB cuts what does not fit; ^FB prints it over its last line
};

// A printer font resolved to dots: a scalable font (font 0, or a font named with ^CW)
// takes any size, a bitmap font (A to H, P to V) is magnified in whole steps of its cell
// and sets its characters in cells of a fixed pitch.
struct PrinterFont {
    int height = 0;
    int width = 0;
    int gap = 0;        // dots between character cells
    int baseline = 0;   // from the top of the cell
    bool bitmap = false;
};

// `fallback` gives the sizes a field leaves open (^CF). A font name the printer lacks is
// drawn as font 0; `known` tells whether it was one of the printer's.
PrinterFont printerFont(const FontSettings& asked, const FontSettings& fallback, bool scalable, bool* known = nullptr);

// One line of text in the current frame, the top of its cells at `topLeft` (a bar
// code's interpretation line), and its width.
void drawTextLine(QPainter& painter, const PrinterFont& font, QPointF topLeft, const QString& text);
double textWidth(const PrinterFont& font, const QString& text);

// What a text field may draw: how far its characters can reach into the label (the rest
// is never seen), and the ink each of its lines takes from the label's allowance (false:
// no more).
struct TextLimits {
    double reach = 0;
    std::function<bool(qint64 area)> ink;
};

// Draws a text field; text beyond a ^FB block's last line prints over that line, as on
// the printer. Time grows with the length of the text, whatever the block.
void drawText(QPainter& painter, Placement placement, const PrinterFont& font, const FieldParameter& parameter,
              const std::optional<FieldBlock>& block, const QString& text, const TextLimits& limits);

}  // namespace virtualprinter

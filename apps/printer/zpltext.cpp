#include "zpltext.h"

#include <vector>

#include "labelfont.h"

namespace virtualprinter {

namespace {

// The printer's bitmap fonts: cell height and width, the dots between cells and the
// baseline, in dots at 8 dots per mm (the same dots at every resolution).
struct BitmapFont {
    char name;
    int height;
    int width;
    int gap;
    int baseline;
};
const BitmapFont kBitmapFonts[] = {
    {'A', 9, 5, 1, 7},     {'B', 11, 7, 2, 11},   {'C', 18, 10, 2, 14},  {'D', 18, 10, 2, 14},
    {'E', 28, 15, 5, 23},  {'F', 26, 13, 3, 21},  {'G', 60, 40, 8, 48},  {'H', 21, 13, 6, 21},
    {'P', 20, 18, 3, 16},  {'Q', 28, 24, 4, 22},  {'R', 35, 31, 5, 28},  {'S', 40, 35, 6, 32},
    {'T', 48, 42, 7, 38},  {'U', 59, 53, 9, 47},  {'V', 80, 71, 12, 64},
};
// Scalable sizes when neither the field nor ^CF gives one.
constexpr int kScalableHeight = 15;
constexpr int kScalableWidth = 12;
constexpr int kMaxMagnification = 10;
// The baseline of a scalable font lies three quarters down its cell.
constexpr double kScalableBaseline = 0.75;

const BitmapFont* bitmapFont(char name) {
    for (const BitmapFont& f : kBitmapFonts) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

int magnification(int asked, int base) {
    return asked > 0 ? std::clamp(int(std::lround(double(asked) / base)), 1, kMaxMagnification) : 0;
}

// Sets the characters of one font: whole lines at once where the font allows, else
// character by character in cells.
class TextSetter {
public:
    TextSetter(const PrinterFont& font, const FieldParameter& parameter)
        : font_(font), parameter_(parameter), face_(pixelSize(font), 1) {
        if (font.bitmap) {
            const double natural = face_.advance(QLatin1Char('0'));
            face_ = LabelFace(pixelSize(font), natural > 0 ? font.width / natural : 1);
        } else {
            face_ = LabelFace(pixelSize(font), double(font.width) / font.height);
        }
    }

    bool vertical() const { return parameter_.direction == 'V'; }
    double cellHeight() const { return font_.height; }
    double cellWidth() const { return font_.width; }
    double baseline() const { return font_.baseline; }

    // Measured character by character, so that words are measured in time with their length.
    double width(QStringView line) const {
        double sum = 0;
        for (const QChar c : line) sum += pitch(c);
        return sum;
    }
    // The width a line is drawn with, kerning included: for placing the few lines drawn.
    double drawnWidth(QStringView line) const { return byCharacter() ? width(line) : face_.advance(line); }
    // The start of a line that reaches `reach` dots, one character more.
    QStringView within(QStringView line, double reach) const {
        double sum = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            sum += vertical() ? cellHeight() + parameter_.gap : pitch(line[i]);
            if (sum > reach) return line.first(i + 1);
        }
        return line;
    }
    // The extent of a vertical line, top to bottom.
    double depth(QStringView line) const { return line.size() * (cellHeight() + parameter_.gap); }

    // Draws a line with the top of its first cell at `topLeft`.
    void draw(QPainter& painter, QPointF topLeft, QStringView line) const {
        if (!byCharacter()) {
            face_.draw(painter, topLeft + QPointF(0, baseline()), line);
            return;
        }
        QPointF at = topLeft;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = parameter_.direction == 'R' ? line[line.size() - 1 - i] : line[i];
            const double inCell = font_.bitmap || vertical() ? (cellWidth() - face_.advance(c)) / 2 : 0;
            face_.draw(painter, at + QPointF(inCell, baseline()), QStringView(&c, 1));
            if (vertical()) {
                at.ry() += cellHeight() + parameter_.gap;
            } else {
                at.rx() += pitch(c);
            }
        }
    }

private:
    static double pixelSize(const PrinterFont& font) {
        return font.bitmap ? font.baseline / LabelFace::kCapHeight : font.height;
    }
    bool byCharacter() const { return font_.bitmap || parameter_.gap != 0 || parameter_.direction != 'H'; }
    double pitch(QChar c) const {
        return (font_.bitmap ? font_.width + font_.gap : face_.advance(c)) + parameter_.gap;
    }

    PrinterFont font_;
    FieldParameter parameter_;
    LabelFace face_;
};

// A line of a block: a part of the field's text.
struct Line {
    QStringView text;
    double width = 0;
    bool endsParagraph = false;
};

// Word wrapping that measures each word once and copies nothing, so time and memory grow
// with the text, not its square.
std::vector<Line> wrapped(QStringView text, const FieldBlock& block, const TextSetter& setter) {
    static const QString kLineBreak = QStringLiteral("\\&");
    std::vector<Line> lines;
    const double space = setter.width(QStringLiteral(" "));
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(kLineBreak, start);
        if (end < 0) end = text.size();
        const QStringView paragraph = text.sliced(start, end - start);
        qsizetype lineStart = 0;
        double lineWidth = 0;
        bool empty = true;
        for (qsizetype word = 0; word <= paragraph.size();) {
            qsizetype wordEnd = paragraph.indexOf(QLatin1Char(' '), word);
            if (wordEnd < 0) wordEnd = paragraph.size();
            const double width = setter.width(paragraph.sliced(word, wordEnd - word));
            const double room = block.width - (lines.empty() ? 0 : block.indent);
            if (!empty && lineWidth + space + width > room) {
                lines.push_back({paragraph.sliced(lineStart, word - 1 - lineStart), lineWidth, false});
                lineStart = word;
                lineWidth = width;
            } else {
                lineWidth += (empty ? 0 : space) + width;
            }
            empty = false;
            word = wordEnd + 1;
        }
        lines.push_back({paragraph.sliced(lineStart), lineWidth, true});
        start = end + kLineBreak.size();
    }
    return lines;
}

void drawBlockLine(QPainter& painter, const TextSetter& setter, const FieldBlock& block, const Line& line, bool first,
                   double top) {
    const double indent = first ? 0 : block.indent;
    const double room = block.width - indent;
    if (block.justification == 'J' && !line.endsParagraph) {
        const QList<QStringView> words = line.text.split(QLatin1Char(' '));
        double wordsWidth = 0;
        for (const QStringView w : words) wordsWidth += setter.drawnWidth(w);
        const double gap = words.size() > 1 ? (room - wordsWidth) / double(words.size() - 1) : 0;
        double x = indent;
        for (const QStringView w : words) {
            setter.draw(painter, QPointF(x, top), w);
            x += setter.drawnWidth(w) + gap;
        }
        return;
    }
    const double width = block.justification == 'C' || block.justification == 'R' ? setter.drawnWidth(line.text) : 0;
    double x = indent;
    if (block.justification == 'C') x = indent + (room - width) / 2;
    if (block.justification == 'R') x = block.width - width;
    setter.draw(painter, QPointF(x, top), line.text);
}

}  // namespace

PrinterFont printerFont(const FontSettings& asked, const FontSettings& fallback, bool scalable, bool* known) {
    int height = asked.height;
    int width = asked.width;
    if (height <= 0 && width <= 0) {
        height = fallback.height;
        width = fallback.width;
    }
    const BitmapFont* bitmap = scalable ? nullptr : bitmapFont(asked.name);
    if (known) *known = scalable || bitmap || asked.name == '0';
    if (bitmap) {
        // Either size alone magnifies both.
        int tall = magnification(height, bitmap->height);
        int wide = magnification(width, bitmap->width);
        if (!tall) tall = wide ? wide : 1;
        if (!wide) wide = tall;
        return {bitmap->height * tall, bitmap->width * wide, bitmap->gap * wide, bitmap->baseline * tall, true};
    }
    // Either size alone keeps the font's own proportions; 0 counts as not given.
    if (height <= 0 && width <= 0) {
        height = kScalableHeight;
        width = kScalableWidth;
    }
    if (height <= 0) height = width;
    if (width <= 0) width = height;
    return {height, width, 0, int(std::lround(height * kScalableBaseline)), false};
}

void drawTextLine(QPainter& painter, const PrinterFont& font, QPointF topLeft, const QString& text) {
    TextSetter(font, {}).draw(painter, topLeft, text);
}

double textWidth(const PrinterFont& font, const QString& text) { return TextSetter(font, {}).width(text); }

void drawText(QPainter& painter, Placement placement, const PrinterFont& font, const FieldParameter& parameter,
              const std::optional<FieldBlock>& block, const QString& text, const TextLimits& limits) {
    painter.save();
    const TextSetter setter(font, parameter);
    if (!block || setter.vertical()) {
        // What lies beyond the label is never seen: it is not set either.
        const QStringView shown = setter.within(text, limits.reach);
        const QSizeF size = setter.vertical() ? QSizeF(setter.cellWidth(), setter.depth(shown))
                                              : QSizeF(setter.width(shown), setter.cellHeight());
        if (limits.ink(qint64(size.width() * size.height()))) {
            beginField(painter, placement, size, QPointF(0, setter.baseline()));
            setter.draw(painter, QPointF(0, 0), shown);
        }
        painter.restore();
        return;
    }
    const std::vector<Line> lines = wrapped(text, *block, setter);
    const double pitch = setter.cellHeight() + block->spacing;
    const int shown = std::min<int>(int(lines.size()), std::max(1, block->lines));
    // ^FT names the baseline of the block's last line.
    beginField(painter, placement, QSizeF(block->width, (shown - 1) * pitch + setter.cellHeight()),
               QPointF(0, (shown - 1) * pitch + setter.baseline()));
    const size_t drawn = block->dropsExtraLines ? size_t(shown) : lines.size();
    for (size_t i = 0; i < drawn; ++i) {
        // Lines beyond the last print over it, each taking its ink.
        if (!limits.ink(qint64(std::min(lines[i].width, limits.reach) * setter.cellHeight()))) break;
        const int row = std::min(int(i), shown - 1);
        drawBlockLine(painter, setter, *block, lines[i], i == 0, row * pitch);
    }
    painter.restore();
}

}  // namespace virtualprinter

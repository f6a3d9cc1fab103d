#include "zpltext.h"

#include <QStringList>

#include "labelfont.h"

namespace virtualprinter {

namespace {

QStringList wrapped(const QString& text, const FieldBlock& block, const LabelFace& face) {
    QStringList lines;
    for (const QString& paragraph : text.split(QStringLiteral("\\&"))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            const int room = block.width - (lines.isEmpty() ? 0 : block.indent);
            if (!line.isEmpty() && face.advance(longer) > room) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        lines << line;
    }
    return lines;
}

double lineStart(const FieldBlock& block, int lineIndex, double lineWidth) {
    const int indent = lineIndex > 0 ? block.indent : 0;
    switch (block.justification) {
    case 'C': return indent + (block.width - indent - lineWidth) / 2;
    case 'R': return block.width - lineWidth;
    default: return indent;
    }
}

}  // namespace

void drawText(QPainter& painter, Placement placement, const FontSettings& font, const std::optional<FieldBlock>& block,
              const QString& text) {
    painter.save();
    const LabelFace face(font.height, font.width);
    placement.orientation = font.orientation;
    if (!block) {
        beginField(painter, placement, QSizeF(face.advance(text), face.height()), QPointF(0, face.ascent()));
        face.draw(painter, QPointF(0, face.ascent()), text);
        painter.restore();
        return;
    }
    const QStringList lines = wrapped(text, *block, face);
    const int pitch = font.height + block->spacing;
    const int shown = std::min<int>(lines.size(), std::max(1, block->lines));
    // ^FT names the baseline of the block's last line.
    beginField(painter, placement, QSizeF(block->width, (shown - 1) * pitch + face.height()),
               QPointF(0, (shown - 1) * pitch + face.ascent()));
    for (int i = 0; i < lines.size(); ++i) {
        const int row = std::min(i, shown - 1);
        face.draw(painter, QPointF(lineStart(*block, i, face.advance(lines[i])), row * pitch + face.ascent()), lines[i]);
    }
    painter.restore();
}

}  // namespace virtualprinter

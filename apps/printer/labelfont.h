#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace virtualprinter {

// The printer's scalable font (^A0): a bundled open font, the same on every machine,
// at a cell height in dots and stretched to a character width in dots (width equal to
// height keeps its own proportions), drawn without smoothing as a thermal head prints.
// Needs the GUI application object.
class LabelFace {
public:
    LabelFace(int heightDots, int widthDots);

    double advance(const QString& text) const { return metrics_.horizontalAdvance(text) * stretch_; }
    double ascent() const { return metrics_.ascent(); }
    double height() const { return metrics_.height(); }
    // Draws `text` with its baseline starting at `origin`.
    void draw(QPainter& painter, QPointF origin, const QString& text) const;

private:
    QFont font_;
    QFontMetricsF metrics_;
    double stretch_;
};

}  // namespace virtualprinter

#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace virtualprinter {

// The bundled open font that stands for every printer font: the same on every machine,
// at a pixel size and stretched sideways by a factor, drawn without smoothing as a
// thermal head prints. Needs the GUI application object.
class LabelFace {
public:
    LabelFace(double pixelSize, double stretch);

    // Its capital letters stand this share of the pixel size tall.
    static constexpr double kCapHeight = 0.73;

    double advance(QChar c) const { return metrics_.horizontalAdvance(c) * stretch_; }
    double advance(QStringView text) const { return metrics_.horizontalAdvance(text.toString()) * stretch_; }
    // Draws `text` with its baseline starting at `origin`.
    void draw(QPainter& painter, QPointF origin, QStringView text) const;

private:
    QFont font_;
    QFontMetricsF metrics_;
    double stretch_;
};

}  // namespace virtualprinter

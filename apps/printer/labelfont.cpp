/*
 * Draws and measures text with one bundled font, stretched sideways by a factor. Measuring and
 * drawing apply the same stretch, so computed advances match the painted text.
 */
#include "labelfont.h"

#include <QFontDatabase>
#include <QStringList>
#include <stdexcept>

namespace virtualprinter {

namespace {

QFont bundledFont(double pixelSize) {
    // The font is registered once, on first use. If loading throws, the static stays unset and the
    // next call tries again.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/virtualprinter/fonts/DejaVuSansCondensed-Bold.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) throw std::runtime_error("the bundled label font cannot be loaded");
        return families.first();
    }();
    QFont font(family);
    // The family also has other faces (possibly installed on the machine): ask for this one.
    font.setStyleName(QStringLiteral("Condensed Bold"));
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace

LabelFace::LabelFace(double pixelSize, double stretch)
    : font_(bundledFont(pixelSize)), metrics_(font_), stretch_(stretch > 0 ? stretch : 1) {}

void LabelFace::draw(QPainter& painter, QPointF origin, QStringView text) const {
    painter.save();
    painter.setFont(font_);
    // Moving before scaling keeps the origin itself unstretched.
    painter.translate(origin);
    painter.scale(stretch_, 1);
    painter.drawText(QPointF(0, 0), text.toString());
    painter.restore();
}

}  // namespace virtualprinter

#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include "labeldrawing.h"

namespace testsupport {

inline bool inked(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// Dots inked within `area` of the label.
inline int inkIn(const QImage& image, const QRect& area) {
    const QRect within = area.intersected(image.rect());
    int dots = 0;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) dots += inked(image, x, y) ? 1 : 0;
    }
    return dots;
}

// The smallest rectangle holding every inked dot; null when nothing is inked.
inline QRect inkedBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (inked(image, x, y)) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Share of the dots whose ink differs; 1 for images of different sizes.
inline double differingShare(const QImage& drawn, const QImage& golden) {
    if (drawn.size() != golden.size()) return 1;
    int differ = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) differ += inked(drawn, x, y) != inked(golden, x, y) ? 1 : 0;
    }
    return double(differ) / (drawn.width() * drawn.height());
}

inline QString goldenPath(const char* file) { return QStringLiteral(GOLDEN_DIR "/") + QLatin1String(file); }

// A 600 × 400 dot label at 203 dpi holding `fields`, UTF-8.
inline virtualprinter::LabelDrawing draw(const QByteArray& fields, int dpi = 203) {
    return virtualprinter::drawLabel("^XA^CI28^PW600^LL400" + fields + "^XZ", dpi);
}

inline std::string joined(const QStringList& list) { return list.join(QStringLiteral(" | ")).toStdString(); }

}  // namespace testsupport

#include "labelimage.h"

#include <stdexcept>

namespace virtualprinter {

void saveLabelImage(const LabelDrawing& drawing, const QString& path) {
    QImage image = drawing.image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    image.setText(QStringLiteral("Copies"), QString::number(drawing.copies));
    image.setText(QStringLiteral("Notes"), drawing.notes.join(QLatin1Char('\n')));
    if (!image.save(path, "PNG")) throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace virtualprinter

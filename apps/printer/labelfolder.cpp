#include "labelfolder.h"

#include <QFile>
#include <stdexcept>

#include "labeldrawing.h"
#include "labelimage.h"

namespace virtualprinter {

LabelFolder::LabelFolder(const QString& path, int dpi) : dir_(path), dpi_(dpi) {
    if (!dir_.mkpath(QStringLiteral("."))) throw std::runtime_error("cannot create the folder " + path.toStdString());
}

QString LabelFolder::write(const ReceivedLabel& label) {
    const QString name = QStringLiteral("%1").arg(++count_, 4, 10, QLatin1Char('0'));
    QFile zpl(dir_.filePath(name + QStringLiteral(".zpl")));
    if (!zpl.open(QIODevice::WriteOnly) || zpl.write(label.zpl) != label.zpl.size()) {
        throw std::runtime_error("cannot write " + zpl.fileName().toStdString());
    }
    const LabelDrawing drawing = drawLabel(label.zpl, dpi_);
    const QString png = dir_.filePath(name + QStringLiteral(".png"));
    saveLabelImage(drawing, png);
    QString line = name + QStringLiteral("  ") + describe(label, dpi_);
    for (const QString& note : drawing.notes) line += QStringLiteral("  [") + note + QLatin1Char(']');
    return line;
}

}  // namespace virtualprinter

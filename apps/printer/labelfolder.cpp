/*
 * Writes each received label to disk under a running number and returns a line describing it. The
 * raw bytes are saved first, so they remain even if interpreting or drawing the job then throws.
 */
#include "labelfolder.h"

#include <QFile>
#include <stdexcept>

#include "labelimage.h"

namespace virtualprinter {

LabelFolder::LabelFolder(const QString& path, int dpi) : dir_(path), printer_(dpi) {
    if (!dir_.mkpath(QStringLiteral("."))) throw std::runtime_error("cannot create the folder " + path.toStdString());
}

QString LabelFolder::write(const ReceivedLabel& label) {
    // The count rises before anything is written, so a failed write still uses up its number.
    const QString name = QStringLiteral("%1").arg(++count_, 4, 10, QLatin1Char('0'));
    QFile zpl(dir_.filePath(name + QStringLiteral(".zpl")));
    if (!zpl.open(QIODevice::WriteOnly) || zpl.write(label.zpl) != label.zpl.size()) {
        throw std::runtime_error("cannot write " + zpl.fileName().toStdString());
    }
    // The job from `take` feeds both the description and the drawing.
    const PrintedJob job = printer_.take(label);
    QString line = name + QStringLiteral("  ") + describe(job, printer_.dpi());
    const LabelDrawing drawing = printer_.draw(job);
    if (!drawing.image.isNull()) saveLabelImage(drawing, dir_.filePath(name + QStringLiteral(".png")));
    for (const QString& note : drawing.notes) {
        // A refused job's line says it already.
        if (!line.endsWith(note)) line += QStringLiteral("  [") + note + QLatin1Char(']');
    }
    return line;
}

}  // namespace virtualprinter

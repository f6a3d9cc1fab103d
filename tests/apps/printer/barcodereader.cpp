#include "barcodereader.h"

#include <QProcess>
#include <QTemporaryDir>

namespace testsupport {

QStringList readBarcodes(const QImage& image) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("label.png"));
    if (!image.save(path)) return {};
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), path});
    if (!zbar.waitForFinished(60000)) return {};
    return QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace testsupport

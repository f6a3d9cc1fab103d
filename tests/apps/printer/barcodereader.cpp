/*
 * Reads symbols back from drawn labels with two independent readers. zbarimg runs as a separate
 * program and needs a file, so an image goes to it through a temporary PNG; ZXing works in memory
 * on a cropped grey copy. Both ways give an empty list when nothing is found, and also when the
 * reading itself could not be done.
 */
#include "barcodereader.h"

#include <QProcess>
#include <QTemporaryDir>
#include <ZXing/ReadBarcode.h>

namespace testsupport {

QStringList readBarcodeFile(const QString& path) {
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), path});
    // This also covers a zbarimg that could not be started, so a machine without it sees empty
    // results, not an error of its own.
    if (!zbar.waitForFinished(60000)) return {};
    return QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList readBarcodes(const QImage& image) {
    // The folder is deleted on return, which is late enough because readBarcodeFile waits for
    // zbarimg to end.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("label.png"));
    if (!image.save(path)) return {};
    return readBarcodeFile(path);
}

QStringList readSymbols(const QImage& image) {
    // The inked part with a quiet zone around it: ZXing's finders look for the symbol
    // where it fills much of the picture.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
        }
    }
    if (ink.isNull()) return {};
    constexpr int kQuiet = 20;
    // An inked part of 80 × 80 dots becomes a picture of 120 × 120, white all round.
    QImage grey(ink.size() + QSize(2 * kQuiet, 2 * kQuiet), QImage::Format_Grayscale8);
    grey.fill(255);
    for (int y = 0; y < ink.height(); ++y) {
        uchar* line = grey.scanLine(y + kQuiet) + kQuiet;
        for (int x = 0; x < ink.width(); ++x) line[x] = uchar(qGray(image.pixel(ink.left() + x, ink.top() + y)));
    }
    // The view only points at the pixels of `grey`, which must outlive the reading. The row length
    // is passed because QImage pads its rows to four bytes: a width of 121 takes 124.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    QStringList found;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        const ZXing::ByteArray& bytes = result.bytes();
        found << QString::fromLatin1(ZXing::ToString(result.format())) + QLatin1Char(':') +
                     QString::fromStdString(result.symbologyIdentifier()) +
                     QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    return found;
}

}  // namespace testsupport

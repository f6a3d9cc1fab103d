#pragma once

#include <QImage>
#include <QStringList>

namespace testsupport {

// What zbarimg reads from the image: the data of each symbol found, in its order.
QStringList readBarcodes(const QImage& image);
// What zbarimg reads from an image file as it is on disk.
QStringList readBarcodeFile(const QString& path);

// What ZXing reads from the image (the two-dimensional symbologies zbar does not read:
// Data Matrix, PDF417, Aztec, MaxiCode) and what tells a GS1 symbol: "<format>:<symbology
// identifier><bytes>" for each symbol found ("Code128:]C1010950110153000310LOT7"), the
// bytes as Latin-1 with their control characters as they are.
QStringList readSymbols(const QImage& image);

}  // namespace testsupport

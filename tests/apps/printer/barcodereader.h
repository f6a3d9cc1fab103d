#pragma once

#include <QImage>
#include <QStringList>

namespace testsupport {

// What zbarimg reads from the image: the data of each symbol found, in its order.
QStringList readBarcodes(const QImage& image);

}  // namespace testsupport

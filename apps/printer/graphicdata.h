#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace virtualprinter {

// A graphic as ^GF and ~DG send it: `totalBytes` bytes in rows of `bytesPerRow`, the
// leftmost dot in the top bit of each byte, 1 for black.
struct GraphicLayout {
    int totalBytes = 0;
    int bytesPerRow = 0;
};

// What a graphic's data came to: a one-bit image (colour 0 clear paper, colour 1 black
// ink), or why there is none.
struct DecodedGraphic {
    QImage image;
    QString problem;
};

// How the data is written: ASCII hexadecimal (with the printer's compression characters,
// or :B64: / :Z64: with its CRC), plain binary, or the printer's own compressed binary.
enum class GraphicEncoding { AsciiHex, Binary, CompressedBinary };

// Data shorter than the layout leaves the rest blank; data beyond it is ignored. A graphic
// larger than `maxBytes` is refused.
DecodedGraphic decodeGraphic(QByteArrayView data, GraphicLayout layout, GraphicEncoding encoding, qsizetype maxBytes);

// The CRC the printer checks on :B64: and :Z64: data (CRC-16/CCITT, start 0, over the
// Base64 text).
quint16 zb64Crc(QByteArrayView text);

}  // namespace virtualprinter

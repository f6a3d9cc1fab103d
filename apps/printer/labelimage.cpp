/*
 * Builds a PNG file byte by byte and lets zlib do the compression. The saving function first
 * brings the picture to one bit per dot, the layout that the header and the row packing both take
 * for granted, then joins the signature and the chunks in memory. The target is opened once these
 * bytes are complete, and any failure from there on ends in one exception.
 */
#include "labelimage.h"

#include <QSaveFile>
#include <QtEndian>
#include <stdexcept>
#include <zlib.h>

namespace virtualprinter {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr quint8 kGreyscale = 0;
constexpr quint8 kOneBit = 1;
constexpr quint8 kMetres = 1;

QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The checksum covers the type and the data but not the length in front. Exactly four bytes of the
// type are taken, so it must be four characters long.
QByteArray chunk(const char* type, const QByteArray& data) {
    QByteArray body = QByteArray(type, 4) + data;
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()));
    return bigEndian(quint32(data.size())) + body + bigEndian(quint32(crc));
}

QByteArray header(const QImage& image) {
    // Bit depth, colour type, then deflate, no filter choice, no interlace.
    const char rest[] = {char(kOneBit), char(kGreyscale), 0, 0, 0};
    return bigEndian(quint32(image.width())) + bigEndian(quint32(image.height())) + QByteArray(rest, sizeof rest);
}

QByteArray physicalSize(const QImage& image) {
    return bigEndian(quint32(image.dotsPerMeterX())) + bigEndian(quint32(image.dotsPerMeterY())) + char(kMetres);
}

// tEXt holds Latin-1; a character it cannot hold becomes '?'.
QByteArray text(const char* key, const QString& value) {
    QByteArray latin1;
    for (const QChar c : value) latin1 += c.unicode() < 256 ? char(c.unicode()) : '?';
    return QByteArray(key) + '\0' + latin1;
}

// Rows of one-bit grey (1 white, 0 black), each after its filter byte (none), deflated
// a row at a time so that no second copy of the label is made.
QByteArray imageData(const QImage& image) {
    // Rounded up to whole bytes: 812 dots take 102. QImage pads its lines to four bytes, 104 here,
    // so its own line length would send bytes that PNG does not expect.
    const int rowBytes = (image.width() + 7) / 8;
    // Bit 1 of the drawing is ink; in the file 1 is white.
    const bool inverted = qGray(image.color(1)) < qGray(image.color(0));
    z_stream stream{};
    deflateInit(&stream, Z_DEFAULT_COMPRESSION);
    QByteArray out;
    // Byte 0 is never written again, so its zero serves as the filter byte of each row.
    QByteArray row(rowBytes + 1, '\0');
    char buffer[64 * 1024];
    // One pass more than there are rows: a label of 3 rows runs y from 0 to 3, and the last pass
    // brings no input but makes zlib write out what it still holds.
    for (int y = 0; y <= image.height(); ++y) {
        const bool last = y == image.height();
        if (!last) {
            const uchar* line = image.constScanLine(y);
            for (int i = 0; i < rowBytes; ++i) row[i + 1] = char(inverted ? ~line[i] : line[i]);
        }
        stream.next_in = reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = last ? 0 : uInt(row.size());
        // A completely filled buffer may mean that more output is pending, so deflate is called
        // again until it leaves room.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

}  // namespace

void saveLabelImage(const LabelDrawing& drawing, const QString& path) {
    const QImage image = drawing.image.format() == QImage::Format_Mono
                             ? drawing.image
                             : drawing.image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    QSaveFile file(path);
    const QByteArray png = QByteArray(kSignature, 8) + chunk("IHDR", header(image)) + chunk("pHYs", physicalSize(image)) +
                           chunk("tEXt", text("Copies", QString::number(drawing.copies))) +
                           chunk("tEXt", text("Notes", drawing.notes.join(QLatin1Char('\n')))) +
                           chunk("IDAT", imageData(image)) + chunk("IEND", {});
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an earlier image in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

}  // namespace virtualprinter

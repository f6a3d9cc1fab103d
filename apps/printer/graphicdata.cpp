/*
 * Turns the data of a printer graphic into a one-bit image. decodeGraphic checks the layout, then
 * picks a decoder by the encoding and, for ASCII data, by the header it starts with. The decoders
 * fill one byte buffer, which imageOf copies into the image row by row. Plain hexadecimal is
 * written nibble by nibble through GraphicRows, while Base64 text must match its CRC before it is
 * decoded and, if need be, inflated. A failure comes back as a text in `problem`, with a null
 * image.
 */
#include "graphicdata.h"

#include <cctype>
#include <cstring>
#include <zlib.h>

namespace virtualprinter {

namespace {

constexpr char kBase64Header[] = ":B64:";
constexpr char kZ64Header[] = ":Z64:";
// Both headers have this length, so one cut serves either.
constexpr qsizetype kHeaderLength = 5;

// Bytes in rows, the way the printer fills them while it reads a graphic's data.
class GraphicRows {
public:
    // The zeros leave blank whatever the data does not reach. bytesPerRow must be above 0, as
    // rowNibbles_ is a divisor below; decodeGraphic refuses other layouts first.
    explicit GraphicRows(GraphicLayout layout)
        : bytes_(qsizetype(layout.totalBytes), '\0'), rowNibbles_(2 * qsizetype(layout.bytesPerRow)) {}

    bool full() const { return at_ >= 2 * bytes_.size(); }
    // The count is cut to the room left, so a long repeat or a row fill stops at the end of the
    // buffer.
    void put(int nibble, qsizetype count) {
        for (count = std::min(count, 2 * bytes_.size() - at_); count > 0; --count) setNibble(at_++, nibble);
    }
    // ',' and '!': the rest of the row blank or black.
    void fillRow(int nibble) { put(nibble, rowNibbles_ - at_ % rowNibbles_); }
    // ':': the rest of the row as the row before it.
    void repeatRow() {
        // With 4 bytes to a row, a row has 8 nibbles: at position 11 the end is 11 + 8 - 3 = 16,
        // so 11 to 15 copy 3 to 7. At the start of a row the whole row is copied. The limit
        // matters when the last row is incomplete.
        const qsizetype end = std::min(at_ + rowNibbles_ - at_ % rowNibbles_, 2 * bytes_.size());
        // The first row has none before it and becomes blank.
        for (; at_ < end; ++at_) setNibble(at_, at_ >= rowNibbles_ ? nibble(at_ - rowNibbles_) : 0);
    }
    // Moves the buffer out, so this must be the last call on the object.
    QByteArray take() { return std::move(bytes_); }

private:
    int nibble(qsizetype at) const {
        const auto byte = static_cast<unsigned char>(bytes_[at / 2]);
        return at % 2 == 0 ? byte >> 4 : byte & 0x0F;
    }
    // Replaces one half of the byte and keeps the other; even positions are the high half, which
    // holds the dots further left.
    void setNibble(qsizetype at, int value) {
        char& byte = bytes_[at / 2];
        byte = char(at % 2 == 0 ? (byte & 0x0F) | (value << 4) : (byte & 0xF0) | value);
    }

    QByteArray bytes_;
    qsizetype rowNibbles_;
    // The next nibble to write, from 0 to twice the size of bytes_.
    qsizetype at_ = 0;
};

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// G to Y repeat the next digit 1 to 19 times, g to z 20 to 400 times; they add up.
int repeatCount(char c) {
    if (c >= 'G' && c <= 'Y') return c - 'G' + 1;
    if (c >= 'g' && c <= 'z') return (c - 'g' + 1) * 20;
    return 0;
}

QByteArray fromCompressedHex(QByteArrayView data, GraphicLayout layout) {
    GraphicRows rows(layout);
    qsizetype repeat = 0;
    // Characters without a meaning, such as line breaks, fall through all the branches and leave a
    // pending count as it is.
    for (const char c : data) {
        if (rows.full()) break;
        if (const int value = hexValue(c); value >= 0) {
            // A digit with no count before it is written once.
            rows.put(value, std::max<qsizetype>(1, repeat));
            repeat = 0;
        } else if (const int count = repeatCount(c); count > 0) {
            repeat += count;
        } else if (c == ',') {
            rows.fillRow(0);
        } else if (c == '!') {
            rows.fillRow(0xF);
        } else if (c == ':') {
            rows.repeatRow();
        }
    }
    return rows.take();
}

// Inflates at most `size` bytes; what would come beyond is never produced.
bool inflated(const QByteArray& compressed, qsizetype size, QByteArray& out) {
    out = QByteArray(size, '\0');
    z_stream stream{};
    // Zlib or gzip framing, whichever the sender used.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    // zlib only reads from next_in; the cast is needed because the field is not declared const by
    // default.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(size);
    // One call is enough, as the whole input and all the output room are given at once.
    const int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    // Data cut short leaves room unfilled: damaged. Data beyond the graphic's size is ignored.
    return status == Z_STREAM_END || ((status == Z_OK || status == Z_BUF_ERROR) && stream.avail_out == 0);
}

// :B64:data:crc and :Z64:data:crc.
DecodedGraphic fromZb64(QByteArrayView data, GraphicLayout layout, QByteArray& bytes) {
    const bool zipped = data.startsWith(kZ64Header);
    // The caller has already matched one of the headers, so these characters are there.
    QByteArrayView body = data.sliced(kHeaderLength);
    while (!body.isEmpty() && std::isspace(static_cast<unsigned char>(body.back()))) body.chop(1);
    // Base64 has no colon in its alphabet, so the last one is what separates the data from its
    // CRC.
    const qsizetype crcAt = body.lastIndexOf(':');
    if (crcAt < 0) return {{}, QStringLiteral("its data has no CRC")};
    QByteArray text;
    // White space is dropped before the CRC is taken, so line breaks within the data do not change
    // it.
    for (const char c : body.first(crcAt)) {
        if (!std::isspace(static_cast<unsigned char>(c))) text += c;
    }
    bool ok = false;
    // An empty or non-hexadecimal CRC clears `ok`; one wider than 16 bits cannot equal the
    // computed value.
    const uint crc = body.sliced(crcAt + 1).toByteArray().toUInt(&ok, 16);
    if (!ok || crc != zb64Crc(text)) return {{}, QStringLiteral("its CRC does not match its data")};
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return {{}, QStringLiteral("its data is no Base64")};
    if (!zipped) {
        // Cut or filled with blanks to exactly the size of the layout.
        bytes = decoded.decoded.left(layout.totalBytes);
        bytes.resize(layout.totalBytes, '\0');
        return {};
    }
    if (!inflated(decoded.decoded, layout.totalBytes, bytes)) return {{}, QStringLiteral("its compressed data is damaged")};
    return {};
}

QImage imageOf(const QByteArray& bytes, GraphicLayout layout) {
    // Rounded up, so an incomplete last row still counts: 10 bytes in rows of 4 give (10 + 3) / 4
    // = 3 rows, the last with 2 bytes of data.
    const int rows = (layout.totalBytes + layout.bytesPerRow - 1) / layout.bytesPerRow;
    // Format_Mono also keeps the leftmost dot in the top bit, so rows can be copied without
    // turning the bits round.
    QImage image(layout.bytesPerRow * 8, rows, QImage::Format_Mono);
    image.setColorTable({qRgba(255, 255, 255, 0), qRgb(0, 0, 0)});
    for (int row = 0; row < rows; ++row) {
        const qsizetype from = qsizetype(row) * layout.bytesPerRow;
        // Zero or negative once binary data shorter than the layout has run out; such a row stays
        // blank.
        const qsizetype length = std::min<qsizetype>(layout.bytesPerRow, bytes.size() - from);
        uchar* line = image.scanLine(row);
        // The whole line is cleared because a new QImage is not initialised and its lines are
        // padded to 32 bits, which may be longer than bytesPerRow.
        std::memset(line, 0, size_t(image.bytesPerLine()));
        if (length > 0) std::memcpy(line, bytes.constData() + from, size_t(length));
    }
    return image;
}

}  // namespace

quint16 zb64Crc(QByteArrayView text) {
    quint16 crc = 0;
    for (const char c : text) {
        crc ^= quint16(static_cast<unsigned char>(c) << 8);
        // The top bit decides, before it is shifted out, whether the polynomial is applied; the
        // cast drops what passes 16 bits. The text "123456789" gives 0x31C3, an empty one 0.
        for (int bit = 0; bit < 8; ++bit) crc = quint16(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

DecodedGraphic decodeGraphic(QByteArrayView data, GraphicLayout layout, GraphicEncoding encoding, qsizetype maxBytes) {
    if (layout.totalBytes <= 0 || layout.bytesPerRow <= 0) return {{}, QStringLiteral("it has no size")};
    // Tested before a buffer of that size is allocated.
    if (layout.totalBytes > maxBytes) {
        return {{}, QStringLiteral("%1 bytes is more than the %2 a graphic may take").arg(layout.totalBytes).arg(maxBytes)};
    }
    QByteArray bytes;
    switch (encoding) {
    case GraphicEncoding::CompressedBinary:
        return {{}, QStringLiteral("compressed binary data")};
    case GraphicEncoding::Binary:
        // May stay shorter than the layout; imageOf leaves the rest blank.
        bytes = data.first(std::min<qsizetype>(data.size(), layout.totalBytes)).toByteArray();
        break;
    case GraphicEncoding::AsciiHex:
        if (data.startsWith(kBase64Header) || data.startsWith(kZ64Header)) {
            // An empty `problem` means success: `bytes` is then filled, and the image is made
            // below as for the other encodings.
            if (DecodedGraphic failed = fromZb64(data, layout, bytes); !failed.problem.isEmpty()) return failed;
        } else {
            bytes = fromCompressedHex(data, layout);
        }
        break;
    }
    return {imageOf(bytes, layout), {}};
}

}  // namespace virtualprinter

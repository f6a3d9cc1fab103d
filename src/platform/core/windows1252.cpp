#include "platform/core/windows1252.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

// 0x80-0x9F; 0 marks a byte the code page leaves unassigned.
constexpr std::array<char16_t, 32> kHighControls = {
    u'\u20AC', 0,        u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', 0,        u'\u017D', 0,
    0,        u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', 0,        u'\u017E', u'\u0178',
};

constexpr char16_t kFirstHigh = 0x80;
constexpr char16_t kLastHigh = 0x9F;

char16_t decodeByte(unsigned char byte) {
    if (byte >= kFirstHigh && byte <= kLastHigh && kHighControls[byte - kFirstHigh] != 0)
        return kHighControls[byte - kFirstHigh];
    return byte;
}

char encodeUnit(char16_t unit) {
    if (unit < kFirstHigh || (unit > kLastHigh && unit <= 0xFF))
        return static_cast<char>(unit);
    const auto found = std::find(kHighControls.begin(), kHighControls.end(), unit);
    if (found != kHighControls.end() && unit != 0)
        return static_cast<char>(kFirstHigh + (found - kHighControls.begin()));
    if (unit <= kLastHigh && kHighControls[unit - kFirstHigh] == 0)
        return static_cast<char>(unit);
    return '?';
}

}  // namespace

QString fromWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(decodeByte(static_cast<unsigned char>(byte)));
    return text;
}

QByteArray toWindows1252(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        bytes.append(encodeUnit(unit.unicode()));
        // A character outside the basic plane is one character, one '?'.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return bytes;
}

}  // namespace platform

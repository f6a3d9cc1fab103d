#include <QString>
#include <array>
#include <string>

#include "platform/db/errors.h"
#include "platform/db/oraclecall.h"

namespace platform::db::oracle {

namespace {

// Lengths and positions count characters, not UTF-16 units.
std::u32string chars(const QString& text) { return text.toStdU32String(); }
QString fromChars(const std::u32string& text) { return QString::fromStdU32String(text); }

void upper(Call& c) { c.setText(c.text(0).toUpper()); }

void lower(Call& c) { c.setText(c.text(0).toLower()); }

std::u32string trimSet(Call& c, bool left, bool right) {
    const std::u32string s = chars(c.text(0));
    const std::u32string set = c.count() > 1 ? chars(c.text(1)) : U" ";
    const size_t first = left ? s.find_first_not_of(set) : 0;
    if (first == std::u32string::npos) return {};
    const size_t last = right ? s.find_last_not_of(set) : s.size() - 1;
    return s.substr(first, last - first + 1);
}

template <bool left, bool right>
void trim(Call& c) {
    if (c.anyNull()) return c.setNull();
    c.setText(fromChars(trimSet(c, left, right)));
}

// LPAD and RPAD: a text longer than the length is cut to it.
template <bool left>
void pad(Call& c) {
    const qint64 length = c.anyNull() ? 0 : c.whole(1);
    if (length < 1) return c.setNull();
    const auto size = static_cast<size_t>(length);
    std::u32string s = chars(c.text(0));
    if (s.size() >= size) return c.setText(fromChars(s.substr(0, size)));
    const std::u32string with = c.count() > 2 ? chars(c.text(2)) : U" ";
    std::u32string fill;
    while (fill.size() < size - s.size()) fill += with;
    fill.resize(size - s.size());
    c.setText(fromChars(left ? fill + s : s + fill));
}

// Position 0 counts as 1, a negative position counts from the end.
void substr(Call& c) {
    if (c.anyNull()) return c.setNull();
    const std::u32string s = chars(c.text(0));
    const auto size = static_cast<qint64>(s.size());
    qint64 position = c.whole(1);
    if (position < 0) position += size;
    else if (position > 0) --position;
    const qint64 length = c.count() > 2 ? c.whole(2) : size;
    if (position < 0 || position >= size || length < 1) return c.setNull();
    c.setText(fromChars(s.substr(static_cast<size_t>(position), static_cast<size_t>(length))));
}

// A negative position searches backwards from that many characters before the end.
void instr(Call& c) {
    if (c.anyNull()) return c.setNull();
    const qint64 position = c.count() > 2 ? c.whole(2) : 1;
    const qint64 occurrence = c.count() > 3 ? c.whole(3) : 1;
    if (occurrence < 1) {
        throw DatabaseError(QStringLiteral("ORA-01428: argument '%1' is out of range").arg(occurrence));
    }
    const std::u32string s = chars(c.text(0));
    const std::u32string sub = chars(c.text(1));
    const auto size = static_cast<qint64>(s.size());
    if (position == 0 || position > size || -position > size) return c.setInteger(0);
    size_t found = static_cast<size_t>(position > 0 ? position - 1 : size + position);
    for (qint64 n = 0; n < occurrence; ++n) {
        if (n > 0 && position < 0 && found == 0) return c.setInteger(0);
        found = position > 0 ? s.find(sub, n > 0 ? found + 1 : found) : s.rfind(sub, n > 0 ? found - 1 : found);
        if (found == std::u32string::npos) return c.setInteger(0);
    }
    c.setInteger(static_cast<qint64>(found) + 1);
}

// CHR and ASCII work on Unicode code points, the database's character set being UTF-8.
void chr(Call& c) {
    if (c.isNull(0)) return c.setNull();
    const char32_t code = static_cast<char32_t>(c.whole(0));
    c.setText(QString::fromUcs4(&code, 1));
}

void ascii(Call& c) {
    if (c.isNull(0)) return c.setNull();
    c.setInteger(static_cast<qint64>(chars(c.text(0)).front()));
}

// Words are runs of letters and digits; each begins in upper case, the rest in lower.
void initcap(Call& c) {
    QString s = c.text(0).toLower();
    bool start = true;
    for (QChar& ch : s) {
        if (start) ch = ch.toUpper();
        start = !ch.isLetterOrNumber();
    }
    c.setText(s);
}

void replace(Call& c) {
    if (c.isNull(0)) return c.setNull();
    if (c.isNull(1)) return c.setText(c.text(0));
    c.setText(c.text(0).replace(c.text(1), c.count() > 2 ? c.text(2) : QString()));
}

void length(Call& c) {
    if (c.isNull(0)) return c.setNull();
    c.setInteger(static_cast<qint64>(chars(c.text(0)).size()));
}

// The || operator: Null operands add nothing.
void concat(Call& c) {
    QString out;
    for (int i = 0; i < c.count(); ++i) out += c.text(i);
    c.setText(out);
}

const std::array<FunctionEntry, 16> kTextFunctions = {{
    {"upper", 1, 1, upper, kPure},
    {"lower", 1, 1, lower, kPure},
    {"trim", 1, 2, trim<true, true>, kPure},
    {"chr", 1, 1, chr, kPure},
    {"ascii", 1, 1, ascii, kPure},
    {"initcap", 1, 1, initcap, kPure},
    {"ltrim", 1, 2, trim<true, false>, kPure},
    {"rtrim", 1, 2, trim<false, true>, kPure},
    {"lpad", 2, 3, pad<true>, kPure},
    {"rpad", 2, 3, pad<false>, kPure},
    {"substr", 2, 3, substr, kPure},
    {"instr", 2, 4, instr, kPure},
    {"replace", 2, 3, replace, kPure},
    {"length", 1, 1, length, kPure},
    {"oracle_concat", 0, -1, concat, kPure},
    {"concat", 2, 2, concat, kPure},
}};

}  // namespace

void registerTextFunctions(sqlite3* db) { registerFunctions(db, kTextFunctions, nullptr); }

}  // namespace platform::db::oracle

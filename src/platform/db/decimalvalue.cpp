/*
 * Moves numbers between the engine's values and Decimal. Arguments are read exactly as decimals,
 * and a result goes back as an integer, a double or a text, chosen by its size, its digits and the
 * requested form. That form depends on the operands, so a caller tests them with isBinary before
 * handing the result to setDecimal.
 */
#include "platform/db/decimalvalue.h"

#include <sqlite3.h>

#include <optional>
#include <string_view>

namespace platform::db {

Decimal decimalOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Decimal(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return Decimal::fromDouble(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const std::string_view text(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                    static_cast<size_t>(sqlite3_value_bytes(v)));
        if (std::optional<Decimal> d = Decimal::fromText(text)) return *d;
        throw InvalidNumber();
    }
    default: throw InvalidNumber();
    }
}

namespace {

constexpr int kFaithfulDigits = 15;

}  // namespace

void setDecimal(sqlite3_context* ctx, const Decimal& value, ResultForm form) {
    const std::optional<qint64> whole = value.toInteger();
    // Real sends a whole 3 on to the double branch, but a whole value of 16 significant digits
    // still ends as text.
    if (whole && form != ResultForm::Real) return sqlite3_result_int64(ctx, *whole);
    if (form == ResultForm::Binary || value.significantDigits() <= kFaithfulDigits)
        return sqlite3_result_double(ctx, value.toDouble());
    QByteArray digits = value.toText();
    // Oracle writes no zero before the point.
    const qsizetype zero = digits.startsWith('-') ? 1 : 0;
    // "-0.333" becomes "-.333": the sign moves the check one place.
    if (digits.mid(zero, 2) == "0.") digits.remove(zero, 1);
    sqlite3_result_text(ctx, digits.constData(), static_cast<int>(digits.size()), SQLITE_TRANSIENT);
}

bool isBinary(sqlite3_value* value, const Decimal& decimal) {
    return sqlite3_value_type(value) == SQLITE_FLOAT && decimal.significantDigits() > kFaithfulDigits;
}

}  // namespace platform::db

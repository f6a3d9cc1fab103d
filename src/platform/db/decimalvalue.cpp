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

void setDecimal(sqlite3_context* ctx, const Decimal& value, bool real) {
    const std::optional<qint64> whole = value.toInteger();
    if (whole && !real) return sqlite3_result_int64(ctx, *whole);
    if (!whole && value.rounded(0).compare(value) == 0) {
        const QByteArray digits = value.toText();
        return sqlite3_result_text(ctx, digits.constData(), static_cast<int>(digits.size()), SQLITE_TRANSIENT);
    }
    sqlite3_result_double(ctx, value.toDouble());
}

}  // namespace platform::db

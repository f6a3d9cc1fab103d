#include "platform/db/oraclecall.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/db/decimalvalue.h"
#include "platform/db/errors.h"
#include "platform/db/oracledate.h"
#include "platform/db/oraclenumber.h"
#include "platform/db/sqlvalue.h"

namespace platform::db::oracle {

bool Call::isNull(int i) const {
    const int type = sqlite3_value_type(argv_[i]);
    return type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(argv_[i]) == 0);
}

bool Call::anyNull() const {
    for (int i = 0; i < argc_; ++i) {
        if (isNull(i)) return true;
    }
    return false;
}

bool Call::isNumeric(int i) const {
    const int type = sqlite3_value_type(argv_[i]);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

bool Call::isInteger(int i) const { return sqlite3_value_type(argv_[i]) == SQLITE_INTEGER; }

qint64 Call::integer(int i) const { return sqlite3_value_int64(argv_[i]); }

bool Call::isDate(int i) const { return isNumeric(i) && sqlite3_value_subtype(argv_[i]) == kDateSubtype; }

QString Call::text(int i) const {
    sqlite3_value* v = argv_[i];
    if (isDate(i)) return formatDate(sqlite3_value_double(v), kDefaultDateModel);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return numberText(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    case SQLITE_BLOB: return blobToText(sqlite3_value_blob(v), sqlite3_value_bytes(v));
    default: return {};
    }
}

double Call::number(int i) const {
    if (isNumeric(i)) return sqlite3_value_double(argv_[i]);
    return parseNumber(text(i)).value;
}

qint64 Call::whole(int i) const {
    const double n = std::trunc(number(i));
    constexpr double limit = static_cast<double>(std::numeric_limits<int>::max());
    return static_cast<qint64>(std::clamp(n, -limit, limit));
}

Decimal Call::decimal(int i) const {
    if (sqlite3_value_type(argv_[i]) == SQLITE_FLOAT) return Decimal::faithful(sqlite3_value_double(argv_[i]));
    return decimalOf(argv_[i]);
}

void Call::setNull() { sqlite3_result_null(context_); }

void Call::setText(const QString& text) {
    if (text.isEmpty()) return setNull();
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context_, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void Call::setNumber(double value) { sqlite3_result_double(context_, value); }

void Call::setInteger(qint64 value) { sqlite3_result_int64(context_, value); }

void Call::setDate(double days) {
    sqlite3_result_double(context_, days);
    sqlite3_result_subtype(context_, kDateSubtype);
}

void Call::setDecimal(const Decimal& value, bool real) {
    db::setDecimal(context_, value, real ? ResultForm::Real : ResultForm::Number);
}

void Call::setArgument(int i) {
    if (isNull(i)) return setNull();
    sqlite3_result_value(context_, argv_[i]);
}

void Call::setError(const char* message) { sqlite3_result_error(context_, message, -1); }

namespace {

struct Registration {
    const FunctionEntry* entry;
    const Session* session;
};

void dispatch(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const auto* registration = static_cast<const Registration*>(sqlite3_user_data(context));
    const FunctionEntry* entry = registration->entry;
    Call call(context, argc, argv, registration->session);
    if (argc < entry->minArgs) return call.setError("ORA-00938: not enough arguments for function");
    try {
        entry->function(call);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    } catch (const std::exception& e) {
        call.setError(e.what());
    }
}

void release(void* registration) { delete static_cast<Registration*>(registration); }

}  // namespace

void registerFunctions(sqlite3* db, std::span<const FunctionEntry> entries, const Session* session) {
    for (const FunctionEntry& entry : entries) {
        const int last = entry.maxArgs < 0 ? entry.minArgs : entry.maxArgs;
        for (int n = entry.minArgs; n <= last; ++n) {
            // On failure SQLite releases the registration itself.
            const int rc = sqlite3_create_function_v2(db, entry.name, entry.maxArgs < 0 ? -1 : n,
                                                      SQLITE_UTF8 | entry.flags, new Registration{&entry, session},
                                                      dispatch, nullptr, nullptr, release);
            if (rc != SQLITE_OK) throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
        }
    }
}

}  // namespace platform::db::oracle

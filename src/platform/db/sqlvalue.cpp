#include "platform/db/sqlvalue.h"

#include <sqlite3.h>

#include <utility>

#include "platform/db/typedvalue.h"

namespace platform::db {

namespace {

SqlValue real(double v) { return {SqlValue::Kind::Real, 0, v, {}}; }

SqlValue bytesOrNull(SqlValue::Kind kind, QByteArray bytes) {
    if (bytes.isEmpty()) return {};
    return {kind, 0, 0.0, std::move(bytes)};
}

}  // namespace

SqlValue toSqlValue(const Variant& value, FieldType type) {
    if (value.isEmpty()) return {};
    ValueClass how = valueClass(type);
    if (how == ValueClass::Any) how = valueClassOf(value);
    switch (how) {
    case ValueClass::Integer: return {SqlValue::Kind::Integer, value.toInteger(), 0.0, {}};
    case ValueClass::Boolean: return {SqlValue::Kind::Integer, value.toBool() ? 1 : 0, 0.0, {}};
    case ValueClass::Float: return real(value.toNumber());
    case ValueClass::Date: return real(value.toDateTime().wholeDays().days());
    case ValueClass::DateTime: return real(value.toDateTime().days());
    case ValueClass::Blob: return bytesOrNull(SqlValue::Kind::Blob, textToBlob(value.toText()));
    case ValueClass::Text:
    case ValueClass::Any: break;
    }
    return bytesOrNull(SqlValue::Kind::Text, value.toText().toUtf8());
}

Variant fromSqlite(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: return Variant(static_cast<qint64>(sqlite3_value_int64(value)));
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(value);
        if (sqlite3_value_subtype(value) == kDateSubtype) return Variant(DateTime(d));
        return Variant(d);
    }
    case SQLITE_TEXT:
        return Variant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                         sqlite3_value_bytes(value)));
    case SQLITE_BLOB: return Variant(blobToText(sqlite3_value_blob(value), sqlite3_value_bytes(value)));
    default: return Variant::null();
    }
}

void setResult(sqlite3_context* context, const Variant& value) {
    const SqlValue v = toSqlValue(value);
    switch (v.kind) {
    case SqlValue::Kind::Null: sqlite3_result_null(context); break;
    case SqlValue::Kind::Integer: sqlite3_result_int64(context, v.integer); break;
    case SqlValue::Kind::Real:
        sqlite3_result_double(context, v.real);
        if (value.kind() == Variant::Kind::DateTime) sqlite3_result_subtype(context, kDateSubtype);
        break;
    case SqlValue::Kind::Text:
        sqlite3_result_text(context, v.bytes.constData(), static_cast<int>(v.bytes.size()),
                            SQLITE_TRANSIENT);
        break;
    case SqlValue::Kind::Blob:
        sqlite3_result_blob(context, v.bytes.constData(), static_cast<int>(v.bytes.size()),
                            SQLITE_TRANSIENT);
        break;
    }
}

QString blobToText(const void* data, int size) {
    return QString::fromLatin1(static_cast<const char*>(data), size);
}

QByteArray textToBlob(const QString& text) { return text.toLatin1(); }

}  // namespace platform::db

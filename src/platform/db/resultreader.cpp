#include "platform/db/resultreader.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

#include "platform/db/columntypes.h"
#include "platform/db/sqlitestatement.h"
#include "platform/db/typedvalue.h"

namespace platform::db {

namespace {

QString columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
}

QString columnBlob(sqlite3_stmt* stmt, int column) {
    const void* data = sqlite3_column_blob(stmt, column);
    return blobToText(data, sqlite3_column_bytes(stmt, column));
}

// A number column holding text that is no number keeps the text rather than a made-up 0.
Variant numberOrText(sqlite3_stmt* stmt, int column, ValueClass family) {
    const QString text = columnText(stmt, column);
    bool ok = false;
    if (family == ValueClass::Integer) {
        const qint64 v = text.trimmed().toLongLong(&ok);
        if (ok) return Variant(v);
    }
    const double d = text.trimmed().toDouble(&ok);
    if (!ok) return Variant(text);
    return family == ValueClass::Integer ? Variant(static_cast<qint64>(std::llround(d))) : Variant(d);
}

Variant readNumber(sqlite3_stmt* stmt, int column, ValueClass family) {
    const double d = sqlite3_column_double(stmt, column);
    switch (family) {
    case ValueClass::Integer:
        if (sqlite3_column_type(stmt, column) == SQLITE_INTEGER) {
            return Variant(static_cast<qint64>(sqlite3_column_int64(stmt, column)));
        }
        return Variant(static_cast<qint64>(std::llround(d)));
    case ValueClass::DateTime: return Variant(DateTime(d));
    case ValueClass::Date: return Variant(DateTime(std::trunc(d)));
    default: return Variant(d);
    }
}

bool isNumeric(ValueClass family) {
    return family == ValueClass::Integer || family == ValueClass::Float;
}

Variant readValue(sqlite3_stmt* stmt, int column, int storage, ValueClass family) {
    if (storage == SQLITE_NULL) return Variant::null();
    if (family == ValueClass::Blob || storage == SQLITE_BLOB) return Variant(columnBlob(stmt, column));
    const bool numberOrDate = isNumeric(family) || family == ValueClass::Date ||
                              family == ValueClass::DateTime;
    if (!numberOrDate) return Variant(columnText(stmt, column));
    if (storage == SQLITE_TEXT) {
        return isNumeric(family) ? numberOrText(stmt, column, family) : Variant(columnText(stmt, column));
    }
    return readNumber(stmt, column, family);
}

ResultColumns describe(const SqliteStatement& statement, const QSet<QString>& quotedIdentifiers,
                       const std::vector<std::optional<ColumnType>>& types) {
    const bool typed = types.size() == static_cast<size_t>(statement.columnCount());
    ResultColumns known{{}, quotedIdentifiers, statement.recompilations()};
    QSet<QString> taken;
    for (int i = 0; i < statement.columnCount(); ++i) {
        QString name = statement.columnName(i);
        if (!quotedIdentifiers.contains(name)) name = name.toUpper();
        ColumnInfo info{uniqueColumnName(name, taken), ftUnknown, 0};
        auto type = declaredColumnType(statement.declaredType(i));
        if (!type && typed) type = types[static_cast<size_t>(i)];
        if (type) {
            info.type = type->type;
            info.size = type->size;
        }
        known.columns.push_back(info);
    }
    return known;
}

}  // namespace

QString uniqueColumnName(const QString& name, QSet<QString>& taken) {
    QString result = name;
    for (int k = 1; taken.contains(result.toUpper()); ++k) {
        result = name + QLatin1Char('_') + QString::number(k);
    }
    taken.insert(result.toUpper());
    return result;
}

ResultSet readRows(SqliteStatement& statement, const QSet<QString>& quotedIdentifiers,
                   const std::vector<std::optional<ColumnType>>& types, ResultColumns& known) {
    // SQLite compiles the statement again, inside the first step, when the schema changed.
    bool more = statement.step();
    if (known.compilation != statement.recompilations() || known.quotedIdentifiers != quotedIdentifiers) {
        known = describe(statement, quotedIdentifiers, types);
    }
    sqlite3_stmt* stmt = statement.handle();
    ResultSet result;
    result.columns = known.columns;
    const int count = static_cast<int>(result.columns.size());
    for (; more; more = statement.step()) {
        std::vector<Variant>& row = result.rows.emplace_back();
        row.reserve(result.columns.size());
        for (int i = 0; i < count; ++i) {
            const auto c = static_cast<size_t>(i);
            ColumnInfo& info = result.columns[c];
            const int storage = sqlite3_column_type(stmt, i);
            if (info.type == ftUnknown) {
                info.type = valueColumnType(storage, sqlite3_value_subtype(sqlite3_column_value(stmt, i)));
            }
            Variant value = readValue(stmt, i, storage, valueClass(info.type));
            if (known.columns[c].size == 0 && info.type == ftString) {
                info.size = std::max(info.size, static_cast<int>(value.toText().size()));
            }
            row.push_back(std::move(value));
        }
    }
    for (ColumnInfo& info : result.columns) {
        if (info.type == ftUnknown) info.type = kAllNullColumnType;
    }
    return result;
}

}  // namespace platform::db

/*
 * Turns a libpq result into a ResultSet, columns first and cells after. Names and types are worked
 * out once and kept in the caller's ResultColumns, so later runs of a prepared statement skip the
 * look-ups. Those types choose how each cell's text is converted, so they must be settled before
 * the rows are read. The caller keeps ownership of the PGresult.
 */
#include "platform/db/pgresult.h"

#include <algorithm>

#include "platform/db/columntypes.h"
#include "platform/db/errors.h"
#include "platform/db/resultreader.h"
#include "platform/db/pgvalues.h"
#include "platform/db/typedvalue.h"

namespace platform::db::pg {

namespace {

constexpr Oid kIntervalOid = 1186;

ColumnInfo describe(const PGresult* result, int column, const dialect::Translation& t, ServerTypes& types,
                    PgConnection& connection, QSet<QString>& taken) {
    // Oracle's difference of two dates is a number of days; the server's is an interval.
    if (PQftype(result, column) == kIntervalOid) {
        throw DatabaseError(QStringLiteral("Unsupported on the server database: a difference of two dates"));
    }
    QString name = QString::fromUtf8(PQfname(result, column));
    // The server folds unquoted names to lower case, so id becomes ID here, while a name the
    // statement quoted keeps its case.
    if (!t.quotedIdentifiers.contains(name)) name = name.toUpper();
    ColumnInfo info{uniqueColumnName(name, taken), kAllNullColumnType, 0};
    const QString oracle = types.columnType(connection, result, column);
    std::optional<ColumnType> type = declaredColumnType(oracle);
    const auto c = static_cast<size_t>(column);
    // The translation's types are matched by position, so they count only when there is one entry
    // per result column.
    if (oracle.isEmpty() && t.columnTypes.size() == static_cast<size_t>(PQnfields(result)) && t.columnTypes[c]) {
        type = t.columnTypes[c];
    }
    if (type) {
        info.type = type->type;
        info.size = type->size;
    }
    return info;
}

}  // namespace

ResultSet readResult(const PGresult* result, const dialect::Translation& t, ServerTypes& types,
                     PgConnection& connection, ResultColumns& known) {
    const int columns = PQnfields(result);
    if (!known.known) {
        QSet<QString> taken;
        for (int c = 0; c < columns; ++c) known.columns.push_back(describe(result, c, t, types, connection, taken));
        known.known = true;
    }
    ResultSet set;
    // A copy, so the widths measured below belong to this result and do not reach the cached
    // columns.
    set.columns = known.columns;
    std::vector<ValueClass> classes;
    for (const ColumnInfo& info : set.columns) classes.push_back(valueClass(info.type));
    const int rows = PQntuples(result);
    set.rows.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        std::vector<Variant>& row = set.rows.emplace_back();
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            // Tested first because PQgetvalue gives an empty string for a null too.
            if (PQgetisnull(result, r, c)) {
                row.push_back(Variant::null());
                continue;
            }
            const auto i = static_cast<size_t>(c);
            row.push_back(fromText(PQgetvalue(result, r, c), PQgetlength(result, r, c), classes[i]));
        }
    }
    // A text column without a length is as wide as its longest value.
    for (int c = 0; c < columns; ++c) {
        ColumnInfo& info = set.columns[static_cast<size_t>(c)];
        // Texts of 2 and 5 characters give size 5; without rows it stays 0.
        if (info.type != ftString || info.size != 0) continue;
        for (const auto& row : set.rows) info.size = std::max(info.size, static_cast<int>(row[static_cast<size_t>(c)].toText().size()));
    }
    const char* affected = PQcmdTuples(const_cast<PGresult*>(result));
    // A SELECT reports a row count here as well, so only results without columns set rowsAffected.
    if (columns == 0 && affected && *affected) set.rowsAffected = QByteArray(affected).toLongLong();
    return set;
}

}  // namespace platform::db::pg

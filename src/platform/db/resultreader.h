#pragma once

// Internal to platform/db: the rows of a statement as a ResultSet.

#include <QSet>
#include <QString>
#include <optional>
#include <vector>

#include "platform/db/columntypes.h"
#include "platform/db/connection.h"

namespace platform::db {

class SqliteStatement;

// A statement's result columns as far as they do not depend on its rows; worked out
// once per compilation of the statement, not on every run.
struct ResultColumns {
    std::vector<ColumnInfo> columns;  // type ftUnknown: judged from the values
    QSet<QString> quotedIdentifiers;  // what the names were given with
    int compilation = -1;             // the statement's recompilations() they hold for
};

// A result column's name as callers see it: a repeated name gets "_1", "_2", … in
// select-list order; `taken` holds the names so far, upper-cased.
QString uniqueColumnName(const QString& name, QSet<QString>& taken);

// Steps the statement to its end and reads every row. Column names are upper case
// unless the statement quoted them; a repeated name gets "_1", "_2", … in select-list
// order. Values take the column's type. `known` is what an earlier run of the same
// statement learnt; it is brought up to date.
// `types` are the Oracle types of columns without a declared type, as the statement's
// expressions give them (see dialect::Translation::columnTypes).
ResultSet readRows(SqliteStatement& statement, const QSet<QString>& quotedIdentifiers,
                   const std::vector<std::optional<ColumnType>>& types, ResultColumns& known);

}  // namespace platform::db

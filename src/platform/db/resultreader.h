#pragma once

// Internal to platform/db: the rows of a statement as a ResultSet.

#include <QSet>
#include <QString>

#include "platform/db/connection.h"

namespace platform::db {

class SqliteStatement;

// Steps the statement to its end and reads every row. Column names are upper case
// unless the statement quoted them; a repeated name gets "_1", "_2", … in select-list
// order. Values take the column's type.
ResultSet readRows(SqliteStatement& statement, const QSet<QString>& quotedIdentifiers);

}  // namespace platform::db

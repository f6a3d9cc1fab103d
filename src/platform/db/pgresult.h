#pragma once

// Internal to platform/db: a server result as a ResultSet.

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/pgconnection.h"
#include "platform/db/pgtypes.h"

namespace platform::db::pg {

// A prepared statement's result columns, worked out from its first result: a prepared
// statement's columns never change.
struct ResultColumns {
    bool known = false;
    std::vector<ColumnInfo> columns;
};

// Every row of `result`. Column names are upper case unless the statement quoted them;
// field types are those the embedded engine gives the same Oracle declared type. A
// column whose server type names none (a text without a length, an expression) takes
// its type from `expressionTypes` (see dialect::Translation::columnTypes) where it
// has one; texts without a length are sized by their longest value.
ResultSet readResult(const PGresult* result, const dialect::Translation& t, ServerTypes& types,
                     PgConnection& connection, ResultColumns& known);

}  // namespace platform::db::pg

#pragma once

// Internal to platform/db: turns the module's Oracle statement texts into PostgreSQL
// texts for a server with the orafce extension (its functions in schema "oracle", first
// on the search path).

#include "platform/db/dialect.h"

namespace platform::db::dialect::pg {

// The PostgreSQL name of a host routine: schema.package.routine is the function
// schema.package__routine, schema.routine stays; lower case.
QString routineName(const QString& dotted);

// Raises a DatabaseError "Unsupported on the server database: ..." for what PostgreSQL
// cannot answer as Oracle would, and the embedded translation's errors otherwise.
// Blocks become Sql steps only: a call runs the routine's function, an assignment sets
// the package variable's custom setting.
Translation translate(const QString& oracleSql, const Catalog& catalog);

}  // namespace platform::db::dialect::pg

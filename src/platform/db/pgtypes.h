#pragma once

// Internal to platform/db: the Oracle type a PostgreSQL column type stands for, so that
// field types and the dialect's typing read the server's columns as the host declared them.

#include <QString>

namespace platform::db::dialect::pg {

// The declared Oracle type of a column of type `oid` with modifier `typmod` (as libpq's
// PQftype and PQfmod report them): numeric(p,s) is NUMBER(p,s), timestamp is DATE,
// varchar(n) is VARCHAR2(n), ...; empty for a type Oracle has no name for.
QString oracleTypeName(unsigned oid, int typmod);

}  // namespace platform::db::dialect::pg

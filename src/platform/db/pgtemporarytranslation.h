#pragma once

// Internal to platform/db: a stand-in for the Oracle → PostgreSQL translation until the
// full one is in: named parameters become $1, $2, …, USER the hidden parameter __USER,
// SYSDATE oracle.sysdate(); the rest of the text goes to the server as written. Blocks
// are refused.

#include "platform/db/dialect.h"

namespace platform::db::dialect::pg {

Translation translateTemporary(const QString& oracleSql, const Catalog& catalog);

}  // namespace platform::db::dialect::pg

#pragma once

// Internal to platform/db: values stored into NUMBER(p,s) columns are rounded to the
// column's scale, as Oracle stores them, where the engine keeps whatever it is given.

#include <vector>

#include "platform/db/dialect.h"
#include "platform/db/sqlnode.h"

namespace platform::db::dialect {

// In INSERT INTO t [(columns)] VALUES (values), INSERT INTO t [(columns)] query and
// UPDATE t SET column = value, (column, ...) = (query), each value for a column declared
// NUMBER(p) or NUMBER(p,s) becomes oracle_number(value, p, s), which rounds it to s
// decimals and raises ORA-01438 when it has more than p - s digits before the point.
// Other statement forms stay as they are.
void roundStoredNumbers(std::vector<Node>& tree, const Catalog& catalog);

}  // namespace platform::db::dialect

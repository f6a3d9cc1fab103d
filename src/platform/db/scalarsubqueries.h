#pragma once

// Internal to platform/db: Oracle's ORA-01427 on an engine whose scalar subqueries take
// the first row of many.

#include <vector>

#include "platform/db/sqlnode.h"

namespace platform::db::dialect {

struct Target;

// A scalar subquery of one query level, `(SELECT e FROM rest)`, becomes
// `(SELECT oracle_single_row(e, (SELECT COUNT(*) FROM (SELECT 1 FROM rest LIMIT 2))) FROM rest)`,
// so that a second row raises ORA-01427. Subqueries of other forms (DISTINCT, several
// columns, set operators, LIMIT, aggregates without GROUP BY) are left as they are.
void checkScalarSubqueries(std::vector<Node>& seq, const Target& target);

}  // namespace platform::db::dialect

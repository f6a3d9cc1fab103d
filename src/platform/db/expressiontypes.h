#pragma once

// Internal to platform/db: the Oracle types of a query's select list, worked out from
// its expressions once per statement text.

#include <optional>
#include <vector>

#include "platform/db/columntypes.h"
#include "platform/db/dialect.h"
#include "platform/db/sqlnode.h"
#include "platform/db/sqltarget.h"

namespace platform::db::dialect {

// The type of each column of the query `tree` (the statement's top level), none where
// the values must tell (a parameter, a routine's result). Column references take the
// declared types the catalog reports. Date columns that are arguments of a function or
// operands of || get the date mark (oracle_date), so that TO_CHAR(d) and 'x' || d write
// a date as Oracle does, where the target marks dates; number columns that are operands
// of || are written as Oracle writes numbers, where the target asks for it. Empty when
// the list has * or the query is no SELECT.
std::vector<std::optional<ColumnType>> typeSelectList(std::vector<Node>& tree, const Catalog& catalog,
                                                      const Target& target);

}  // namespace platform::db::dialect

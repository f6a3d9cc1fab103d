#pragma once

// Internal to platform/db: the forms of one query level that PostgreSQL writes
// differently from Oracle, beyond the forms both engines share.

#include <QStringList>
#include <vector>

#include "platform/db/sqlnode.h"

namespace platform::db::dialect {
struct Target;
}

namespace platform::db::dialect::pg {

// NVL becomes COALESCE, DECODE a CASE, TO_CHAR with NLS_NUMERIC_CHARACTERS a TO_CHAR
// with the separators swapped in, TO_CHAR of a date model with month or day names writes
// the names of the session's date language and TO_DATE reads them, REPLACE and REGEXP_REPLACE Oracle's default replacement
// (REPLACE also its Null arguments), and a subquery in FROM without an alias gets one.
void rewriteForms(std::vector<Node>& seq, const Target& target);

// Text parameters travel with no type, so that the server converts them as Oracle
// does where the statement tells the type. Where nothing tells it (an operand of IS NULL
// or ||) the parameter is read as text; when the statement tells it elsewhere, those
// places read the value through a number of their own (appended to `parameters`), as
// the server takes a parameter's type from its first place. For the same reason every
// further typed place of a parameter reads it through a number of its own.
void typeLooseParameters(std::vector<Node>& tree, QStringList& parameters);

}  // namespace platform::db::dialect::pg

#pragma once

// Internal to platform/db: the COMMIT and ROLLBACK statements both engines run.

#include <optional>

#include "platform/db/dialect.h"

namespace platform::db {

enum class TransactionEnd { Commit, Rollback };

// COMMIT [WORK] or ROLLBACK [WORK]; none for other forms (savepoints of the statement
// text would get out of step with the levels a connection counts).
std::optional<TransactionEnd> transactionEnd(const dialect::Translation& t);

}  // namespace platform::db

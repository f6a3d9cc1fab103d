#include "platform/db/connectionimpl.h"
#include "platform/db/sqlitestatement.h"

namespace platform::db {

using dialect::BlockStep;

// A block is one atomic step: its own transaction level, rolled back when a step fails.
// COMMIT and ROLLBACK inside it end the whole transaction, as in Oracle, and the rest
// of the block runs in a fresh level.
void Connection::Impl::runBlock(const dialect::Translation& t, const std::vector<SqlValue>& values) {
    syncDepth();
    int base = depth;
    begin();
    try {
        for (const BlockStep& step : t.steps) {
            switch (step.kind) {
            case BlockStep::Kind::Call: call(step.target, evaluate(step.sql, values)); break;
            case BlockStep::Kind::Assign: {
                const RoutineArgs v = evaluate(step.sql, values);
                self->setPackageVariable(step.target, v.empty() ? Variant::null() : v.front());
                break;
            }
            case BlockStep::Kind::Sql: {
                const auto lease = statements.take(step.sql);
                lease.statement().bindNumbered(values);
                lease.statement().run();
                break;
            }
            case BlockStep::Kind::Commit:
                commitAll();
                base = 0;
                begin();
                break;
            case BlockStep::Kind::Rollback:
                rollbackAll();
                base = 0;
                begin();
                break;
            case BlockStep::Kind::Null: break;
            }
        }
        syncDepth();
        while (depth > base) commitLevel();
    } catch (...) {
        try {
            rollbackTo(base);
        } catch (...) {
            // The step's own error tells more than a failed rollback.
        }
        throw;
    }
}

}  // namespace platform::db

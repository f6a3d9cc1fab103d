#pragma once

// Internal to platform/db: running an anonymous block's steps, on either engine.

#include <vector>

#include "platform/db/dialect.h"

namespace platform::db {

// What a block needs of an engine: its transaction levels and a way to run one step.
class BlockEngine {
public:
    virtual ~BlockEngine() = default;
    virtual int levels() = 0;  // open transaction levels now
    virtual void beginLevel() = 0;
    virtual void commitLevel() = 0;
    virtual void rollbackLevel() = 0;
    virtual void commitAll() = 0;
    virtual void rollbackAll() = 0;
    // A Call, Assign or Sql step.
    virtual void runStep(const dialect::BlockStep& step) = 0;
};

// A block is one atomic step: its own transaction level, rolled back when a step fails.
// COMMIT and ROLLBACK inside it end the whole transaction, as in Oracle, and the rest
// of the block runs in a fresh level.
void runBlockSteps(BlockEngine& engine, const std::vector<dialect::BlockStep>& steps);

}  // namespace platform::db

#include "platform/db/blocksteps.h"

namespace platform::db {

using dialect::BlockStep;

void runBlockSteps(BlockEngine& engine, const std::vector<BlockStep>& steps) {
    int base = engine.levels();
    engine.beginLevel();
    try {
        for (const BlockStep& step : steps) {
            switch (step.kind) {
            case BlockStep::Kind::Commit:
                engine.commitAll();
                base = 0;
                engine.beginLevel();
                break;
            case BlockStep::Kind::Rollback:
                engine.rollbackAll();
                base = 0;
                engine.beginLevel();
                break;
            case BlockStep::Kind::Null: break;
            default: engine.runStep(step); break;
            }
        }
        while (engine.levels() > base) engine.commitLevel();
    } catch (...) {
        try {
            while (engine.levels() > base) engine.rollbackLevel();
        } catch (...) {
            // The step's own error tells more than a failed rollback.
        }
        throw;
    }
}

}  // namespace platform::db

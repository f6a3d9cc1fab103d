#include "platform/db/blocksteps.h"
#include "platform/db/connectionimpl.h"
#include "platform/db/sqlitestatement.h"

namespace platform::db {

namespace {

using dialect::BlockStep;

class EmbeddedBlock : public BlockEngine {
public:
    EmbeddedBlock(Connection::Impl& impl, const std::vector<SqlValue>& values) : impl_(impl), values_(values) {}

    int levels() override {
        impl_.syncDepth();
        return impl_.depth;
    }
    void beginLevel() override { impl_.begin(); }
    void commitLevel() override { impl_.commitLevel(); }
    void rollbackLevel() override { impl_.rollbackLevel(); }
    void commitAll() override { impl_.commitAll(); }
    void rollbackAll() override { impl_.rollbackAll(); }

    void runStep(const BlockStep& step) override {
        switch (step.kind) {
        case BlockStep::Kind::Call: impl_.call(step.target, impl_.evaluate(step.sql, values_)); break;
        case BlockStep::Kind::Assign: {
            const RoutineArgs v = impl_.evaluate(step.sql, values_);
            impl_.self->setPackageVariable(step.target, v.empty() ? Variant::null() : v.front());
            break;
        }
        default: {
            const auto lease = impl_.statements.take(step.sql);
            lease.statement().bindNumbered(values_);
            lease.statement().run();
            break;
        }
        }
    }

private:
    Connection::Impl& impl_;
    const std::vector<SqlValue>& values_;
};

}  // namespace

void Connection::Impl::runBlock(const dialect::Translation& t, const std::vector<SqlValue>& values) {
    EmbeddedBlock block(*this, values);
    runBlockSteps(block, t.steps);
}

}  // namespace platform::db

#include <QRegularExpression>

#include "platform/db/blocksteps.h"
#include "platform/db/pgerrors.h"
#include "platform/db/pgsession.h"
#include "platform/db/transactionend.h"

namespace platform::db::pg {

namespace {

using dialect::BlockStep;

QString savepoint(int level) { return QStringLiteral("level_%1").arg(level); }

}  // namespace

// The outer level is the server's transaction; a failed COMMIT ends it all the same.
void PgSession::begin() {
    guarded([&] { conn_->exec(depth_ == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT ") + savepoint(depth_)); });
    ++depth_;
}

void PgSession::commitLevel() {
    if (lostLevels_ > 0) {
        --lostLevels_;
        raiseLost();
    }
    if (depth_ == 0) return;
    guarded([&] {
        if (depth_ > 1) return conn_->exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint(depth_ - 1));
        depth_ = 0;
        return conn_->exec(QStringLiteral("COMMIT"));
    });
    if (depth_ > 0) --depth_;
}

// A rollback on a lost connection has nothing left to undo: the server undid it all.
void PgSession::rollbackLevel() {
    if (lostLevels_ > 0) {
        --lostLevels_;
        return;
    }
    if (depth_ == 0) return;
    try {
        guarded([&] {
            if (depth_ == 1) return conn_->exec(QStringLiteral("ROLLBACK"));
            const QString name = savepoint(depth_ - 1);
            return conn_->exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name + QStringLiteral("; RELEASE SAVEPOINT ") + name);
        });
        --depth_;
    } catch (const ServerError& e) {
        if (!e.connectionLost) throw;
        --lostLevels_;
    }
}

void PgSession::commitAll() {
    if (lostLevels_ > 0) {
        lostLevels_ = 0;
        raiseLost();
    }
    if (depth_ == 0) return;
    depth_ = 0;
    conn_->exec(QStringLiteral("COMMIT"));
}

void PgSession::rollbackAll() {
    lostLevels_ = 0;
    if (depth_ == 0) return;
    depth_ = 0;
    conn_->exec(QStringLiteral("ROLLBACK"));
}

// COMMIT and ROLLBACK end the whole transaction, as in Oracle.
void PgSession::endTransaction(const dialect::Translation& t) {
    const auto end = transactionEnd(t);
    if (!end) throw DatabaseError(QStringLiteral("Unsupported on the server database: ") + t.sql.simplified());
    if (*end == TransactionEnd::Commit) return commitAll();
    rollbackAll();
}

ResultSet PgSession::atomically(const std::function<ResultSet()>& work) {
    if (depth_ == 0) return work();
    conn_->exec(QStringLiteral("SAVEPOINT statement"));
    try {
        ResultSet result = work();
        conn_->exec(QStringLiteral("RELEASE SAVEPOINT statement"));
        return result;
    } catch (...) {
        try {
            if (!conn_->broken()) conn_->exec(QStringLiteral("ROLLBACK TO SAVEPOINT statement; RELEASE SAVEPOINT statement"));
        } catch (...) {
            // The statement's own error tells more than a failed rollback.
        }
        throw;
    }
}

// Calls and assignments arrive as statements (a server function, set_config).
class PgSession::Block : public BlockEngine {
public:
    Block(PgSession& session, const Params& values) : session_(session), values_(values) {}

    int levels() override { return session_.depth_; }
    void beginLevel() override { session_.begin(); }
    void commitLevel() override { session_.commitLevel(); }
    void rollbackLevel() override { session_.rollbackLevel(); }
    void commitAll() override { session_.commitAll(); }
    void rollbackAll() override { session_.rollbackAll(); }

    void runStep(const BlockStep& step) override {
        if (step.kind != BlockStep::Kind::Sql) {
            throw DatabaseError(QStringLiteral("Unsupported on the server database: a block step for ") + step.target);
        }
        const Result result = session_.runPrepared(step.sql, values_);
        session_.rememberSetting(step.sql, result.get());
    }

private:
    PgSession& session_;
    const Params& values_;
};

void PgSession::runBlock(const dialect::Translation& t, const Params& values) {
    Block block(*this, values);
    runBlockSteps(block, t.steps);
    takeOverServerState();
}

// A block's assignment to a package variable sets it with set_config; the session keeps
// what it set, to set it again when the connection is opened again.
void PgSession::rememberSetting(const QString& sql, const PGresult* result) {
    static const QRegularExpression kSetConfig(QStringLiteral(R"(^\s*SELECT\s+set_config\s*\(\s*'([^']+)')"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kSetConfig.match(sql);
    if (!match.hasMatch() || PQntuples(result) != 1 || PQnfields(result) != 1) return;
    const QString name = match.captured(1).toLower();
    if (PQgetisnull(result, 0, 0) || PQgetlength(result, 0, 0) == 0) {
        settings_.erase(name);
    } else {
        settings_[name] = QString::fromUtf8(PQgetvalue(result, 0, 0));
    }
}

}  // namespace platform::db::pg

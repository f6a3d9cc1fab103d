#include <sqlite3.h>

#include "platform/db/connectionimpl.h"
#include "platform/db/errors.h"
#include "platform/db/pgsession.h"
#include "platform/db/transactionend.h"

namespace platform::db {

namespace {
QString savepoint(int level) { return QStringLiteral("level_%1").arg(level); }
}  // namespace

// SQLite ends a transaction by itself after some errors (disk full, I/O); the levels
// counted here must follow.
void Connection::Impl::syncDepth() {
    if (db.isOpen() && sqlite3_get_autocommit(db.handle())) depth = 0;
}

// The outer level takes the write lock at once: a deferred transaction that reads and
// then writes could fail at once, without waiting, when another process wrote meanwhile.
void Connection::Impl::begin() {
    checkOpen();
    syncDepth();
    db.exec(depth == 0 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT ") + savepoint(depth));
    ++depth;
}

void Connection::Impl::commitLevel() {
    syncDepth();
    if (depth == 0) return;
    db.exec(depth == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepoint(depth - 1));
    --depth;
}

void Connection::Impl::rollbackLevel() {
    syncDepth();
    if (depth == 0) return;
    if (depth == 1) {
        db.exec(QStringLiteral("ROLLBACK"));
    } else {
        const QString name = savepoint(depth - 1);
        db.exec(QStringLiteral("ROLLBACK TO ") + name + QStringLiteral("; RELEASE ") + name);
    }
    --depth;
}

void Connection::Impl::rollbackTo(int level) {
    syncDepth();
    while (depth > level) rollbackLevel();
}

void Connection::Impl::commitAll() {
    syncDepth();
    if (depth == 0) return;
    db.exec(QStringLiteral("COMMIT"));
    depth = 0;
}

void Connection::Impl::rollbackAll() {
    syncDepth();
    if (depth == 0) return;
    db.exec(QStringLiteral("ROLLBACK"));
    depth = 0;
}

// COMMIT and ROLLBACK end the whole transaction, as in Oracle.
void Connection::Impl::endTransaction(const dialect::Translation& t) {
    const auto end = transactionEnd(t);
    if (!end) throw DatabaseError(QStringLiteral("Unsupported in the embedded database: ") + t.sql.simplified());
    if (*end == TransactionEnd::Commit) return commitAll();
    rollbackAll();
}

void Connection::beginTransaction() {
    auto guard = lock();
    if (impl_->server) {
        impl_->checkOpen();
        return impl_->server->begin();
    }
    impl_->begin();
}

void Connection::commit() {
    auto guard = lock();
    if (impl_->server) {
        impl_->checkOpen();
        return impl_->server->commitLevel();
    }
    impl_->commitLevel();
}

void Connection::rollback() {
    auto guard = lock();
    if (impl_->server) {
        impl_->checkOpen();
        return impl_->server->rollbackLevel();
    }
    impl_->rollbackLevel();
}

bool Connection::inTransaction() const {
    std::lock_guard guard(impl_->mutex);
    if (impl_->server) return impl_->server->inTransaction();
    impl_->syncDepth();
    return impl_->depth > 0;
}

Transaction::Transaction(Connection& connection) : connection_(connection), lock_(connection.lock()) {
    connection_.beginTransaction();
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        connection_.rollback();
    } catch (...) {
        // A destructor must not throw; SQLite has already undone what it could not keep.
    }
}

void Transaction::commit() {
    connection_.commit();
    done_ = true;
}

}  // namespace platform::db

#include <sqlite3.h>

#include <QStringList>

#include "platform/db/connectionimpl.h"
#include "platform/db/errors.h"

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

// COMMIT and ROLLBACK end the whole transaction, as in Oracle. Savepoints of the
// statement text would get out of step with the levels counted here.
void Connection::Impl::endTransaction(const dialect::Translation& t) {
    QString text = t.sql.simplified().toUpper();
    if (text.endsWith(QLatin1Char(';'))) text.chop(1);
    const QStringList words = text.trimmed().split(QLatin1Char(' '));
    const QString first = words.value(0);
    const bool plain = words.size() == 1 || (words.size() == 2 && words[1] == QLatin1String("WORK"));
    if (plain && first == QLatin1String("COMMIT")) return commitAll();
    if (plain && first == QLatin1String("ROLLBACK")) return rollbackAll();
    throw DatabaseError(QStringLiteral("Unsupported in the embedded database: ") + t.sql.simplified());
}

void Connection::beginTransaction() {
    auto guard = lock();
    impl_->begin();
}

void Connection::commit() {
    auto guard = lock();
    impl_->commitLevel();
}

void Connection::rollback() {
    auto guard = lock();
    impl_->rollbackLevel();
}

bool Connection::inTransaction() const {
    std::lock_guard guard(impl_->mutex);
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

#pragma once

// Internal to platform/db: Oracle sequences on the embedded engine.

#include <QSet>
#include <QString>
#include <mutex>

#include "platform/db/sqlitedb.h"
#include "platform/db/statementcache.h"

namespace platform::db {

// Sequence values are taken on a connection of their own, each in a committed step, so
// a value once handed out is never handed out again: not when the caller's transaction
// rolls back, not to another thread, not to another process. For a database file the
// store is the sibling file "<database file>-sequences" (with its own -wal and -shm
// files), shared by every process that opens the database; an in-memory database gets
// a private in-memory store.
class SequenceStore {
public:
    explicit SequenceStore(const QString& databasePath);

    // Raises "ORA-00955: name is already used by an existing object" for a name in use.
    void create(const QString& dottedName, qint64 startWith);
    bool exists(const QString& dottedName);
    // Raises "ORA-02289: sequence does not exist" for an unknown name. A name without a
    // schema finds the one sequence of that name in any schema.
    qint64 next(const QString& dottedName);
    void close();

private:
    QString resolve(const QString& name);

    std::mutex mutex_;
    SqliteDb db_;
    StatementCache statements_{db_, 3};  // the store runs three statement texts
    // Full names found: a sequence is never dropped, so they need no second look-up.
    QSet<QString> known_;
};

}  // namespace platform::db

#include "platform/db/sequencestore.h"

#include <sqlite3.h>

#include <QStringList>

#include "platform/db/errors.h"
#include "platform/db/sqlitestatement.h"

namespace platform::db {

namespace {
const QString kMemory = QStringLiteral(":memory:");

SqlValue text(const QString& s) { return toSqlValue(Variant(s), ftString); }
}  // namespace

SequenceStore::SequenceStore(const QString& databasePath) {
    const bool inMemory = databasePath == kMemory;
    db_.open(inMemory ? kMemory : databasePath + QStringLiteral("-sequences"));
    db_.exec(QStringLiteral("PRAGMA busy_timeout=30000"));
    if (!inMemory) db_.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    db_.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS sequences "
                            "(name TEXT PRIMARY KEY, next_value INTEGER NOT NULL)"));
}

void SequenceStore::create(const QString& dottedName, qint64 startWith) {
    std::lock_guard guard(mutex_);
    const auto lease = statements_.take(QStringLiteral(
        "INSERT INTO sequences (name, next_value) VALUES (?1, ?2) ON CONFLICT DO NOTHING"));
    SqliteStatement& insert = lease.statement();
    insert.bindNumbered({text(dottedName.toLower()), {SqlValue::Kind::Integer, startWith, 0.0, {}}});
    insert.run();
    if (sqlite3_changes(db_.handle()) == 0) {
        throw DatabaseError(QStringLiteral("ORA-00955: name is already used by an existing object"));
    }
}

bool SequenceStore::exists(const QString& dottedName) {
    std::lock_guard guard(mutex_);
    return !resolve(dottedName).isEmpty();
}

qint64 SequenceStore::next(const QString& dottedName) {
    std::lock_guard guard(mutex_);
    const QString name = resolve(dottedName);
    if (name.isEmpty()) throw DatabaseError(QStringLiteral("ORA-02289: sequence does not exist"));
    // One statement in autocommit: the increment is committed before the value leaves.
    const auto lease = statements_.take(QStringLiteral(
        "UPDATE sequences SET next_value = next_value + 1 WHERE name = ?1 RETURNING next_value - 1"));
    SqliteStatement& update = lease.statement();
    update.bindNumbered({text(name)});
    if (!update.step()) throw DatabaseError(QStringLiteral("ORA-02289: sequence does not exist"));
    const qint64 value = sqlite3_column_int64(update.handle(), 0);
    update.run();
    return value;
}

void SequenceStore::close() {
    std::lock_guard guard(mutex_);
    statements_.clear();
    db_.close();
}

QString SequenceStore::resolve(const QString& name) {
    const QString key = name.trimmed().toLower();
    if (known_.contains(key)) return key;
    const auto lease = statements_.take(QStringLiteral(
        "SELECT name FROM sequences WHERE name = ?1 "
        "OR (instr(?1, '.') = 0 AND substr(name, -length(?1) - 1) = '.' || ?1) "
        "ORDER BY name = ?1 DESC LIMIT 2"));
    SqliteStatement& query = lease.statement();
    query.bindNumbered({text(key)});
    QStringList found;
    while (query.step()) {
        found << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query.handle(), 0)));
    }
    const bool exact = !found.isEmpty() && found.first() == key;
    if (exact) known_.insert(key);
    return exact || found.size() == 1 ? found.first() : QString();
}

}  // namespace platform::db

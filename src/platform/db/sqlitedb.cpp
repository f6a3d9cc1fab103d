#include "platform/db/sqlitedb.h"

#include <sqlite3.h>

#include <utility>

#include "platform/db/errors.h"

namespace platform::db {

SqliteDb::~SqliteDb() { close(); }

void SqliteDb::open(const QString& path) {
    close();
    // A handle is used only under its connection's lock (Connection::lock), one thread at
    // a time: SQLite's own lock around every call would only cost time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db))
                                   : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DatabaseError(message);
    }
    sqlite3_extended_result_codes(db, 1);
    // A double-quoted name is always a name, as in Oracle; SQLite would otherwise take one
    // that names no column for a text literal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    db_ = db;
}

void SqliteDb::close() {
    if (!db_) return;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteDb::exec(const QString& sql) {
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) raise();
}

QStringList SqliteDb::declaredTypes(const QString& sql) {
    QStringList types;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK || !stmt) return types;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) types << QString::fromUtf8(sqlite3_column_decltype(stmt, i));
    sqlite3_finalize(stmt);
    return types;
}

namespace {

StorageFault storageFault(int code) {
    switch (code & 0xff) {
    case SQLITE_FULL: return StorageFault::DiskFull;
    case SQLITE_READONLY: return StorageFault::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return StorageFault::Locked;
    default: return StorageFault::None;
    }
}

// Engine messages of unknown names, which Oracle reports as invalid identifiers.
constexpr QLatin1StringView kUnknownNames[] = {QLatin1StringView("no such column: "),
                                               QLatin1StringView("no such function: ")};

}  // namespace

void SqliteDb::raise() {
    if (parked_) std::rethrow_exception(std::exchange(parked_, nullptr));
    throw DatabaseError(oracleMessage(QString::fromUtf8(sqlite3_errmsg(db_))), storageFault(sqlite3_extended_errcode(db_)));
}

QString oracleMessage(const QString& engineMessage) {
    for (const QLatin1StringView prefix : kUnknownNames) {
        if (!engineMessage.startsWith(prefix)) continue;
        // The engine name of a dotted name ("korva__f") is shown dotted.
        QString name = engineMessage.mid(prefix.size()).toUpper().replace(QStringLiteral("__"), QStringLiteral("."));
        return QStringLiteral("ORA-00904: \"%1\": invalid identifier").arg(name);
    }
    return engineMessage;
}

}  // namespace platform::db

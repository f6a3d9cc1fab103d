#include "platform/db/sqlitedb.h"

#include <sqlite3.h>

#include <utility>

#include "platform/db/errors.h"

namespace platform::db {

SqliteDb::~SqliteDb() { close(); }

void SqliteDb::open(const QString& path) {
    close();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db))
                                   : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DatabaseError(message);
    }
    sqlite3_extended_result_codes(db, 1);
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

void SqliteDb::raise() {
    if (parked_) std::rethrow_exception(std::exchange(parked_, nullptr));
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db_)));
}

}  // namespace platform::db

#pragma once

// Internal to platform/db: one SQLite connection handle and its error reporting.

#include <QString>
#include <QStringList>
#include <exception>

struct sqlite3;

namespace platform::db {

// Owns a sqlite3 handle. An exception thrown inside a callback (a host routine called
// from SQL) is parked here and raised again by the statement that ran the callback,
// so the caller sees the routine's own error.
// SQLite's message in Oracle's words where Oracle has its own (an unknown name).
QString oracleMessage(const QString& engineMessage);

class SqliteDb {
public:
    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Raises a DatabaseError with SQLite's message when the file cannot be opened.
    void open(const QString& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }

    // Runs statements without parameters or rows (pragmas, transaction control).
    void exec(const QString& sql);
    // The declared types of the statement's result columns; empty when it does not compile.
    QStringList declaredTypes(const QString& sql);

    void park(std::exception_ptr error) { parked_ = std::move(error); }
    // Raises the parked exception, or a DatabaseError with SQLite's own message.
    [[noreturn]] void raise();

private:
    sqlite3* db_ = nullptr;
    std::exception_ptr parked_;
};

}  // namespace platform::db

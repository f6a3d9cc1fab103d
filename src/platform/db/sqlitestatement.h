#pragma once

// Internal to platform/db: a prepared SQLite statement, finalized when it goes.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/db/sqlvalue.h"

struct sqlite3_stmt;

namespace platform::db {

class SqliteDb;

class SqliteStatement {
public:
    // Raises the engine's error when the text does not compile. Only one statement may
    // stand in the text: a second one is refused rather than silently dropped.
    SqliteStatement(SqliteDb& db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds the statement's parameters ?N to values[N-1].
    void bindNumbered(const std::vector<SqlValue>& values);
    // True while a row is there; raises the engine's error.
    bool step();
    // Steps to the end, ignoring rows.
    void run();
    // Ready to run again, with no bindings left.
    void reset();
    // How often SQLite compiled the statement again (after a schema change): what was
    // learnt of its columns holds only for one count.
    int recompilations() const;

    int columnCount() const;
    QString columnName(int column) const;
    // Empty for expressions.
    QString declaredType(int column) const;
    sqlite3_stmt* handle() const { return stmt_; }

private:
    SqliteDb& db_;
    sqlite3_stmt* stmt_ = nullptr;
    // For each parameter (in SQLite's order) the N of its name ?N; 0 for other names.
    std::vector<int> numbers_;
};

}  // namespace platform::db

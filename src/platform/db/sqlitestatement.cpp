#include "platform/db/sqlitestatement.h"

#include <sqlite3.h>

#include <cstdlib>

#include "platform/db/errors.h"
#include "platform/db/sqlitedb.h"

namespace platform::db {

namespace {
bool onlyBlanks(const char* text) {
    while (*text && static_cast<unsigned char>(*text) <= ' ') ++text;
    return *text == '\0';
}
}  // namespace

SqliteStatement::SqliteStatement(SqliteDb& db, const QString& sql) : db_(db) {
    if (!db.isOpen()) throw DatabaseError(QStringLiteral("ORA-03114: not connected to ORACLE"));
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    // Persistent: the connection keeps statements for reuse.
    if (sqlite3_prepare_v3(db.handle(), utf8.constData(), static_cast<int>(utf8.size()),
                           SQLITE_PREPARE_PERSISTENT, &stmt_, &tail) != SQLITE_OK) {
        db.raise();
    }
    if (tail && !onlyBlanks(tail)) {
        sqlite3_stmt* next = nullptr;
        const int rc = sqlite3_prepare_v2(db.handle(), tail, -1, &next, nullptr);
        const QString message = rc != SQLITE_OK
                                    ? oracleMessage(QString::fromUtf8(sqlite3_errmsg(db.handle())))
                                    : QStringLiteral("ORA-00933: SQL command not properly ended");
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next) {
            sqlite3_finalize(stmt_);
            throw DatabaseError(message);
        }
    }
    const int count = sqlite3_bind_parameter_count(stmt_);
    numbers_.reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(stmt_, i);
        numbers_.push_back(name && name[0] == '?' ? std::atoi(name + 1) : 0);
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::bindNumbered(const std::vector<SqlValue>& values) {
    for (int i = 1; i <= static_cast<int>(numbers_.size()); ++i) {
        const int n = numbers_[static_cast<size_t>(i - 1)];
        if (n == 0) continue;
        if (n > static_cast<int>(values.size())) {
            throw DatabaseError(QStringLiteral("ORA-01008: not all variables bound"));
        }
        const SqlValue& v = values[static_cast<size_t>(n - 1)];
        int rc = SQLITE_OK;
        switch (v.kind) {
        case SqlValue::Kind::Null: rc = sqlite3_bind_null(stmt_, i); break;
        case SqlValue::Kind::Integer: rc = sqlite3_bind_int64(stmt_, i, v.integer); break;
        case SqlValue::Kind::Real: rc = sqlite3_bind_double(stmt_, i, v.real); break;
        case SqlValue::Kind::Text:
            rc = sqlite3_bind_text(stmt_, i, v.bytes.constData(), static_cast<int>(v.bytes.size()),
                                   SQLITE_TRANSIENT);
            break;
        case SqlValue::Kind::Blob:
            rc = sqlite3_bind_blob(stmt_, i, v.bytes.constData(), static_cast<int>(v.bytes.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        if (rc != SQLITE_OK) db_.raise();
    }
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    db_.raise();
}

void SqliteStatement::run() {
    while (step()) {
    }
}

void SqliteStatement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::recompilations() const {
    return sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0);
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(stmt_); }

QString SqliteStatement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

QString SqliteStatement::declaredType(int column) const {
    return QString::fromUtf8(sqlite3_column_decltype(stmt_, column));
}

}  // namespace platform::db

#pragma once

// Internal to platform/db: the state behind a Connection.

#include <QSet>
#include <QString>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/oraclecall.h"
#include "platform/db/sequencestore.h"
#include "platform/db/sqlitedb.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/statementcache.h"
#include "platform/db/textmap.h"

namespace platform::db {

namespace pg {
class PgSession;
}

struct Connection::Impl {
    using TranslationPtr = std::shared_ptr<const dialect::Translation>;
    // Statement texts in use at one time on a station stay well below this.
    static constexpr std::size_t kCachedStatements = 128;

    Connection* self = nullptr;
    // The server engine's session; none for the embedded engine, whose state is the rest.
    std::unique_ptr<pg::PgSession> server;
    Handle handle = nullptr;
    QString path;
    SqliteDb db;
    StatementCache statements{db, kCachedStatements};
    std::unique_ptr<SequenceStore> sequences;
    std::atomic<bool> open{false};
    oracle::Session session;  // read by the Oracle functions while statements run

    mutable std::recursive_mutex mutex;
    QString user;
    QSet<QString> schemas;  // keys in lower case, like every dotted name below
    std::map<QString, std::shared_ptr<Routine>> functions;
    std::map<QString, std::shared_ptr<Routine>> procedures;
    std::map<QString, Variant> packageVariables;
    TextCache<TranslationPtr> translations;
    std::atomic<double> clockSkew{0.0};  // days the server's clock runs ahead of this one
    int depth = 0;  // open transaction levels: BEGIN, then one savepoint per level
    // A NEXTVAL named n times in a statement: its value and how many more calls get it.
    struct RowValue {
        qint64 value = 0;
        qint64 left = 0;
    };
    std::map<QString, RowValue> rowValues;  // by sequence, for the statement running

    void checkOpen() const;
    TranslationPtr translate(const QString& sql);
    // The values of the translation's parameters ?1, ?2, … (hidden ones included).
    std::vector<SqlValue> bindings(const dialect::Translation& t, const std::vector<BindValue>& params) const;
    ResultSet runStatement(const dialect::Translation& t, const std::vector<SqlValue>& values);
    // The values of the one row of "SELECT a, b, …" (no values for an empty text).
    RoutineArgs evaluate(const QString& sql, const std::vector<SqlValue>& values);
    std::shared_ptr<Routine> findRoutine(const QString& dottedName) const;
    Variant call(const QString& dottedName, const RoutineArgs& args);
    void setRole(const dialect::Translation& t);
    void alterSession(const dialect::Translation& t);

    // Blocks (blockrunner.cpp).
    void runBlock(const dialect::Translation& t, const std::vector<SqlValue>& values);

    // Transactions (transactions.cpp).
    void syncDepth();
    void begin();
    void commitLevel();
    void rollbackLevel();
    void rollbackTo(int level);
    void commitAll();
    void rollbackAll();
    void endTransaction(const dialect::Translation& t);
};

}  // namespace platform::db

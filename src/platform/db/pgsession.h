#pragma once

// Internal to platform/db: the server engine, one session on a PostgreSQL server.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/pgconnection.h"
#include "platform/db/pgresult.h"
#include "platform/db/pgtypes.h"
#include "platform/db/textmap.h"

namespace platform::db::pg {

// Runs the module's Oracle statements on the server: translated once per text, prepared
// once per text and parameter types. Oracle's statement-level atomicity holds inside a
// transaction: each statement runs under a savepoint of its own, so a failing statement
// undoes only itself. Not thread-safe: the Connection's lock covers it.
class PgSession {
public:
    explicit PgSession(const QString& uri);

    ResultSet execute(const QString& sql, const std::vector<BindValue>& params, const QString& user);
    // A text of the server's own language, as written (one or more statements).
    void executeScript(const QString& script);
    void close();

    // Transactions: the outer level BEGIN, then one savepoint per level.
    void begin();
    void commitLevel();
    void rollbackLevel();
    bool inTransaction() const { return depth_ > 0 || lostLevels_ > 0; }

    void createSequence(const QString& dottedName, qint64 startWith);
    bool hasSequence(const QString& dottedName);
    qint64 nextValue(const QString& dottedName);

    Variant packageVariable(const QString& dottedName);
    void setPackageVariable(const QString& dottedName, const Variant& value);

    void registerSchema(const QString& schema);
    bool hasSchema(const QString& schema);
    bool hasFunction(const QString& dottedName);
    bool hasProcedure(const QString& dottedName);

    // Kept in the session setting "prelabel.date_language" (1 Portuguese, 2 Spanish,
    // 3 English) for the translation's month and day names.
    void setDateLanguage(int language);

private:
    class Block;
    using TranslationPtr = std::shared_ptr<const dialect::Translation>;
    struct Catalog {
        bool loaded = false;
        QSet<QString> schemas, functions, procedures;  // lower case, dotted as Oracle names them
        QSet<QString> relations;                        // tables, views and sequences: "schema.name"
        QSet<QString> unknown;  // routine-like names a reading of the catalog did not find
    };

    // Session setup on connect and reconnect: search path, time zone, date style, and
    // what the host set in the session before (package variables, date language).
    void setUp();
    // Before a statement: a connection lost outside a transaction is opened again; one
    // lost inside a transaction fails every statement until the transaction ends.
    void ensureConnected();
    // A statement failed: a lost connection takes the transaction with it.
    void failed(const std::exception_ptr& error);
    [[noreturn]] void raiseLost() const;

    TranslationPtr translate(const QString& sql);
    // The Oracle declared types of a server statement's result columns, for the
    // translation's typing.
    QStringList declaredTypes(const QString& sql);
    Params bindings(const dialect::Translation& t, const std::vector<BindValue>& params, const QString& user) const;
    // Runs a translated statement, under a savepoint of its own inside a transaction.
    ResultSet run(const dialect::Translation& t, const Params& values);
    ResultSet runOnce(const dialect::Translation& t, const Params& values);
    struct Prepared {
        QByteArray name;
        ResultColumns columns;
    };
    Prepared& prepared(const QString& sql, const Params& values);
    Result runPrepared(const QString& sql, const Params& values);
    void forgetPrepared();
    void forgetPrepared(const QString& sql, const Params& values);
    void runBlock(const dialect::Translation& t, const Params& values);
    void setRole(const dialect::Translation& t);
    void alterSession(const dialect::Translation& t);
    void endTransaction(const dialect::Translation& t);
    void commitAll();
    void rollbackAll();
    // Statement-level atomicity: inside a transaction, `work` runs under a savepoint.
    ResultSet atomically(const std::function<ResultSet()>& work);
    // Runs `work` on a live connection; a lost connection is accounted for.
    template <typename Work>
    auto guarded(Work&& work) -> decltype(work());
    void rememberSetting(const QString& sql, const PGresult* result);
    // Reads back the package state that server functions set (see pgsessionstate.cpp).
    void takeOverServerState();
    Result query(const QString& sql, const std::vector<QString>& texts);

    const Catalog& catalog();
    // Read again on the next look-up (after DDL, on a new session).
    void forgetCatalog();
    // Whether the translation may take `dotted` for a routine of `routines` (see
    // pgsessionstate.cpp).
    bool translationKnows(QSet<QString> Catalog::*routines, const QString& dotted);
    bool mayBeRoutine(const QString& name);

    std::unique_ptr<PgConnection> conn_;
    ServerTypes types_;
    TextMap<TranslationPtr> translations_;
    QHash<QByteArray, Prepared> prepared_;  // by text and parameter types
    int statementNumber_ = 0;
    int depth_ = 0;
    int lostLevels_ = 0;  // levels of a transaction the lost connection took with it
    Catalog catalog_;
    bool mayReloadCatalog_ = false;  // the translation under way has not read the catalog again yet
    QSet<QString> registeredSchemas_;
    std::map<QString, QString> settings_;  // package variables set in this session
    int dateLanguage_ = 1;
};

template <typename Work>
auto PgSession::guarded(Work&& work) -> decltype(work()) {
    ensureConnected();
    try {
        return work();
    } catch (...) {
        failed(std::current_exception());
        throw;
    }
}

}  // namespace platform::db::pg

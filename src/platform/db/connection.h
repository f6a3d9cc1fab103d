#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/variant.h"
#include "platform/db/fieldtype.h"

namespace platform::db {

class Connection;

struct ColumnInfo {
    QString name;  // as the database reports it: upper case unless the statement quoted it
    FieldType type = ftUnknown;
    int size = 0;
};

struct ResultSet {
    std::vector<ColumnInfo> columns;
    std::vector<std::vector<Variant>> rows;
    qint64 rowsAffected = 0;
};

// A parameter value for a statement; the name is matched without regard to case.
struct BindValue {
    QString name;
    FieldType type = ftUnknown;
    Variant value;
};

// A host routine (package function or procedure) called from SQL or from a block.
using RoutineArgs = std::vector<Variant>;
using Routine = std::function<Variant(Connection& connection, const RoutineArgs& args)>;

// The engine behind a connection: the embedded one (SQLite) or a PostgreSQL server. Only
// the host side (the host database, the host application, tests) asks.
enum class Engine { Embedded, PostgreSQL };

// One session of the database engine. The GUI thread and worker threads share it:
// every statement and transaction is serialised on the connection's lock.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    using Handle = void*;

    // A "postgresql://" or "postgres://" URI opens a session on that PostgreSQL server;
    // ":memory:" opens a private in-memory database; any other text is a file path.
    static std::shared_ptr<Connection> open(const QString& path);
    // The live connection behind a handle; an unknown handle raises a DatabaseError.
    static std::shared_ptr<Connection> fromHandle(Handle handle);
    // Setup run on every connection that an alias opens by itself (the host installs
    // its routines through it).
    static void setInitializer(std::function<void(Connection&)> initializer);
    static void runInitializer(Connection& connection);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Handle handle() const;
    QString path() const;
    Engine engine() const;
    bool isOpen() const;
    void close();

    // The server engine also keeps the user in the session setting
    // "prelabel.session_user", for the host's server-side functions.
    void login(const QString& user);
    QString user() const;

    // Schemas whose dotted names (schema.table) the dialect maps onto the engine.
    void registerSchema(const QString& schema);
    bool hasSchema(const QString& schema) const;

    // Dotted names (schema.package.name or schema.name), letter case ignored.
    // Functions can be called from SQL and blocks, procedures only from blocks.
    // On the server engine routines are server functions: registering one raises a
    // DatabaseError, and the has… questions are answered from the server's catalog.
    void registerFunction(const QString& dottedName, Routine routine);
    void registerProcedure(const QString& dottedName, Routine routine);
    bool hasFunction(const QString& dottedName) const;
    bool hasProcedure(const QString& dottedName) const;

    // Package variables of this session.
    Variant packageVariable(const QString& dottedName) const;
    void setPackageVariable(const QString& dottedName, const Variant& value);

    // Sequences: a value once handed out is never handed out again, whatever happens
    // to the transaction around it, and no two sessions get the same value.
    void createSequence(const QString& dottedName, qint64 startWith = 1);
    bool hasSequence(const QString& dottedName) const;
    qint64 nextValue(const QString& dottedName);

    // Runs one statement in the Oracle dialect (SELECT, DML, DDL, an anonymous block,
    // SET ROLE); all rows are read before it returns.
    ResultSet execute(const QString& sql, const std::vector<BindValue>& params = {});
    // Runs a text of the server's own language unchanged, one or more statements: the
    // host's side creates its server-side objects with it. The embedded engine refuses.
    void executeServerScript(const QString& script);

    // The embedded server's clock is this machine's; a skew (days) lets a station see a
    // server whose clock differs, as a remote server's may. The server engine has a
    // clock of its own: a skew other than 0 raises a DatabaseError there.
    void setServerClockSkew(double days);
    // The session's language of month and day names in dates (TO_CHAR with MONTH, DAY, …):
    // 1 Portuguese (the default), 2 Spanish, 3 English, as the host hands LANGUAGE over.
    void setDateLanguage(int language);

    // Serialises statements and transactions across threads.
    std::unique_lock<std::recursive_mutex> lock();

    // Transactions; nested calls use savepoints.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    struct Impl;

private:
    explicit Connection(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Commits on commit(), rolls back in the destructor otherwise; holds the connection's
// lock for its whole life.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    std::unique_lock<std::recursive_mutex> lock_;
    bool done_ = false;
};

}  // namespace platform::db

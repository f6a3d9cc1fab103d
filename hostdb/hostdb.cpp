#include "hostdb/hostdb.h"

#include <QDate>
#include <optional>

#include "hostdb/routines.h"
#include "hostdb/schema.h"
#include "hostdb/server.h"
#include "platform/db/errors.h"
#include "platform/db/serveraddress.h"

namespace hostdb {

using namespace platform::db;

namespace {

// The error translations are made with the objects, in the same transaction.
bool hasObjects(Connection& connection)
{
    try {
        connection.execute(QStringLiteral("SELECT COUNT(*) FROM korva.traducao_erro"));
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

// Objects and demo in one transaction: an interrupted first run leaves an empty file.
void createDemoDatabase(Connection& connection, const DemoOptions& options)
{
    Transaction transaction(connection);
    createObjects(connection);
    seedDemoPlant(connection, options);
    transaction.commit();
}

// A plant's database gets the host's objects only; the demo plant only when asked for.
void createDatabase(Connection& connection, const DemoOptions& options)
{
    if (options.seedDemo) {
        createDemoDatabase(connection, options);
        return;
    }
    Transaction transaction(connection);
    createObjects(connection);
    transaction.commit();
}

// Whether the database was empty and so got the objects (and the demo plant). Stations
// that open an empty server database at once take turns: each looks under a lock that its
// transaction holds, so the next one finds what the first committed instead of creating
// it again.
bool createDatabaseIfEmpty(Connection& connection, const DemoOptions& options)
{
    std::optional<Transaction> turn;
    if (internal::onServer(connection)) {
        turn.emplace(connection);
        internal::waitForServerCreationTurn(connection);
    }
    if (hasObjects(connection)) return false;
    createDatabase(connection, options);
    if (turn) turn->commit();
    return true;
}

bool hasTable(Connection& connection, const char* name)
{
    try {
        connection.execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 1 = 0").arg(QString::fromLatin1(name)));
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

// Tables added since the database was made (the module's journal, say) are created; no
// existing table or row is touched. Whether any table was missing.
bool createMissingTables(Connection& connection)
{
    bool created = false;
    for (const internal::SchemaDefinition* schema : internal::allSchemas()) {
        for (const internal::TableDefinition& table : schema->tables) {
            if (hasTable(connection, table.name)) continue;
            internal::createTable(connection, table);
            created = true;
        }
    }
    return created;
}

// A database made before: it gets the tables and indexes added since; a server's keeps no
// rows of sessions that have ended. Stations opening a server database at once take
// turns, so only one creates what is missing.
void bringUpToDate(Connection& connection)
{
    const bool server = internal::onServer(connection);
    Transaction transaction(connection);
    if (server) internal::waitForServerCreationTurn(connection);
    const bool created = createMissingTables(connection);
    if (!server || created) createIndexes(connection);
    transaction.commit();
    if (server) internal::clearEndedServerSessions(connection);
}

// A database without the host's objects gets them (and the demo plant when asked for);
// a demo plant of an older day moves to today.
std::shared_ptr<Connection> openDatabase(const QString& address, const DemoOptions& options)
{
    auto connection = Connection::open(address);
    connection->login(databaseUser(options.user));
    installRoutines(*connection);
    if (!createDatabaseIfEmpty(*connection, options)) bringUpToDate(*connection);
    moveDemoPlantTo(*connection, platform::DateTime::fromDate(QDate::currentDate()));
    return connection;
}

}  // namespace

QString databaseUser(const QString& user) { return user.trimmed().toUpper(); }

bool isServerAddress(const QString& address) { return platform::db::isServerAddress(address); }

void installRoutines(Connection& connection)
{
    const bool server = internal::onServer(connection);
    for (const internal::SchemaDefinition* schema : internal::allSchemas()) {
        connection.registerSchema(QString::fromLatin1(schema->name));
        if (server) continue;
        for (const internal::TableDefinition& table : schema->sessionTables) {
            connection.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (%2)")
                                   .arg(QString::fromLatin1(table.name), QString::fromLatin1(table.columns)));
        }
    }
    if (server) {
        internal::initialisePackageVariables(connection);
        return;
    }
    internal::installKorvaRoutines(connection);
    internal::installErrorRoutines(connection);
    internal::installInconsistencyRoutines(connection);
    internal::installPcpRoutines(connection);
    internal::installVenRoutines(connection);
    internal::installRoleRoutines(connection);
    internal::installLoteEntradaRoutines(connection);
}

void installAsInitializer()
{
    Connection::setInitializer([](Connection& connection) { installRoutines(connection); });
}

std::shared_ptr<Connection> openMemory(bool demoPlant, const QString& user)
{
    DemoOptions options;
    options.user = user;
    if (demoPlant) return openMemory(options);
    auto connection = Connection::open(QStringLiteral(":memory:"));
    connection->login(databaseUser(user));
    createObjects(*connection);
    return connection;
}

std::shared_ptr<Connection> openMemory(const DemoOptions& options)
{
    auto connection = Connection::open(QStringLiteral(":memory:"));
    connection->login(databaseUser(options.user));
    createDemoDatabase(*connection, options);
    return connection;
}

std::shared_ptr<Connection> openFile(const QString& path, const DemoOptions& options)
{
    return openDatabase(path, options);
}

std::shared_ptr<Connection> openServer(const QString& uri, const DemoOptions& options)
{
    return openDatabase(uri, options);
}

}  // namespace hostdb

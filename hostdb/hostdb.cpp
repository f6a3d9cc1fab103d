#include "hostdb/hostdb.h"

#include <QDate>

#include "hostdb/routines.h"
#include "hostdb/schema.h"
#include "platform/db/errors.h"

namespace hostdb {

using namespace platform::db;

namespace {

bool hasObjects(Connection& connection)
{
    try {
        connection.execute(QStringLiteral("SELECT dummy FROM dual"));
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

}  // namespace

QString databaseUser(const QString& user) { return user.trimmed().toUpper(); }

void installRoutines(Connection& connection)
{
    for (const internal::SchemaDefinition* schema : internal::allSchemas()) {
        connection.registerSchema(QString::fromLatin1(schema->name));
        for (const internal::TableDefinition& table : schema->sessionTables) {
            connection.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (%2)")
                                   .arg(QString::fromLatin1(table.name), QString::fromLatin1(table.columns)));
        }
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
    auto connection = Connection::open(path);
    connection->login(databaseUser(options.user));
    installRoutines(*connection);
    if (!hasObjects(*connection)) createDemoDatabase(*connection, options);
    // Files made before the indexes existed get them too.
    createIndexes(*connection);
    moveDemoPlantTo(*connection, platform::DateTime::fromDate(QDate::currentDate()));
    return connection;
}

}  // namespace hostdb

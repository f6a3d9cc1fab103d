#include <QFile>
#include <QString>
#include <stdexcept>

#include "hostdb/routines.h"
#include "hostdb/schema.h"
#include "hostdb/server.h"
#include "platform/db/connection.h"

namespace hostdb::internal {

using namespace platform::db;

namespace {

// In the order they depend on each other: the session helpers first, the packages that
// use another package after it.
constexpr const char* kScripts[] = {
    "session", "korva", "error_translation", "pcp", "lote_entrada", "ven", "inconsistency", "roles",
};

QString script(const char* name)
{
    QFile file(QStringLiteral(":/hostdb/server/%1.sql").arg(QString::fromLatin1(name)));
    if (!file.open(QIODevice::ReadOnly))
        throw std::logic_error(std::string("hostdb: no server script ") + name);
    return QString::fromUtf8(file.readAll());
}

// The routines' own schema besides the tables' ones.
const QString kRoutineSchema = QStringLiteral("sys");

// The host's objects being created: "KORVA" in ASCII.
constexpr qint64 kCreationTurnKey = 0x4B4F525641;

}  // namespace

bool onServer(const Connection& connection) { return connection.engine() == Engine::PostgreSQL; }

void createServerSchemas(Connection& connection)
{
    QStringList schemas{kRoutineSchema};
    for (const SchemaDefinition* schema : allSchemas()) schemas << QString::fromLatin1(schema->name).toLower();
    for (const QString& schema : schemas)
        connection.executeServerScript(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(schema));
}

void createServerRoutines(Connection& connection)
{
    for (const char* name : kScripts) connection.executeServerScript(script(name));
}

void createServerSessionTables(Connection& connection)
{
    for (const SchemaDefinition* schema : allSchemas()) {
        for (const TableDefinition& table : schema->sessionTables) {
            createTable(connection, table);
            connection.executeServerScript(QStringLiteral("SELECT korva.torna_tabela_de_sessao('%1')")
                                               .arg(QString::fromLatin1(table.name)));
        }
    }
}

void startServerSession(Connection& connection) { initialisePackageVariables(connection); }

void waitForServerCreationTurn(Connection& connection)
{
    // Advisory locks belong to one database: any fixed key serves.
    connection.executeServerScript(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kCreationTurnKey));
}

void clearEndedServerSessions(Connection& connection)
{
    for (const SchemaDefinition* schema : allSchemas()) {
        for (const TableDefinition& table : schema->sessionTables)
            connection.executeServerScript(QStringLiteral("SELECT korva.limpa_tabela_de_sessao('%1')")
                                               .arg(QString::fromLatin1(table.name)));
    }
}

}  // namespace hostdb::internal

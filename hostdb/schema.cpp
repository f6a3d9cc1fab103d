#include "hostdb/schema.h"

#include <QString>

#include "hostdb/hostdb.h"
#include "hostdb/routines.h"
#include "hostdb/server.h"
#include "platform/db/connection.h"

namespace hostdb {

namespace internal {

const std::vector<const SchemaDefinition*>& allSchemas()
{
    static const std::vector<const SchemaDefinition*> schemas{
        &korvaSchema(),    &korvaFisSchema(), &korvaMatSchema(),
        &korvaPcpSchema(), &korvaPecSchema(), &korvaVenSchema(),
    };
    return schemas;
}

void createTable(platform::db::Connection& connection, const TableDefinition& table)
{
    connection.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                           .arg(QString::fromLatin1(table.name), QString::fromLatin1(table.columns)));
}

}  // namespace internal

void createObjects(platform::db::Connection& connection)
{
    installRoutines(connection);
    const bool server = internal::onServer(connection);
    if (server) internal::createServerSchemas(connection);
    for (const internal::SchemaDefinition* schema : internal::allSchemas()) {
        for (const internal::TableDefinition& table : schema->tables) internal::createTable(connection, table);
        // Sequences live beside the database and outlast a rolled-back first run.
        for (const char* sequence : schema->sequences) {
            const QString name = QString::fromLatin1(sequence);
            if (!connection.hasSequence(name)) connection.createSequence(name);
        }
    }
    createIndexes(connection);
    if (server) {
        // The server has DUAL from orafce.
        internal::createServerRoutines(connection);
        internal::createServerSessionTables(connection);
    } else {
        connection.execute(QStringLiteral("CREATE TABLE dual (dummy VARCHAR2(1))"));
        connection.execute(QStringLiteral("INSERT INTO dual (dummy) VALUES ('X')"));
        internal::createLoteEntradaTriggers(connection);
    }
    internal::insertErrorTranslations(connection);
}

}  // namespace hostdb

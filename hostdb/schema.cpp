#include "hostdb/schema.h"

#include <QString>

#include "hostdb/hostdb.h"
#include "hostdb/routines.h"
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

}  // namespace internal

void createObjects(platform::db::Connection& connection)
{
    installRoutines(connection);
    for (const internal::SchemaDefinition* schema : internal::allSchemas()) {
        for (const internal::TableDefinition& table : schema->tables) {
            connection.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                                   .arg(QString::fromLatin1(table.name),
                                        QString::fromLatin1(table.columns)));
        }
        // Sequences live beside the database and outlast a rolled-back first run.
        for (const char* sequence : schema->sequences) {
            const QString name = QString::fromLatin1(sequence);
            if (!connection.hasSequence(name)) connection.createSequence(name);
        }
    }
    createIndexes(connection);
    connection.execute(QStringLiteral("CREATE TABLE dual (dummy VARCHAR2(1))"));
    connection.execute(QStringLiteral("INSERT INTO dual (dummy) VALUES ('X')"));
    internal::createLoteEntradaTriggers(connection);
    internal::insertErrorTranslations(connection);
}

}  // namespace hostdb

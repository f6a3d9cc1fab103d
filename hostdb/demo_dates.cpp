#include <QRegularExpression>

#include "hostdb/hostdb.h"
#include "hostdb/schema.h"
#include "hostdb/server.h"
#include "platform/db/errors.h"

namespace hostdb {

using namespace platform::db;

namespace {

// The table of the day the demo plant's dates count from: "today" of its programmes and
// pre-labels. A server would create a name without schema in the first schema of the
// session's search path, orafce's.
QString demoDayTable(const Connection& connection)
{
    return internal::onServer(connection) ? QStringLiteral("korva.hostdb_demo_plant")
                                          : QStringLiteral("hostdb_demo_plant");
}

// Every DATE column of the host's tables.
std::vector<std::pair<QString, QString>> dateColumns()
{
    static const QRegularExpression date(QStringLiteral("(\\w+)\\s+DATE\\b"));
    std::vector<std::pair<QString, QString>> columns;
    for (const internal::SchemaDefinition* schema : internal::allSchemas()) {
        for (const internal::TableDefinition& table : schema->tables) {
            for (const QRegularExpressionMatch& m : date.globalMatch(QString::fromLatin1(table.columns)))
                columns.emplace_back(QString::fromLatin1(table.name), m.captured(1));
        }
    }
    return columns;
}

}  // namespace

void recordDemoDay(Connection& connection, platform::DateTime today)
{
    const QString table = demoDayTable(connection);
    connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (dia DATE)").arg(table));
    connection.execute(QStringLiteral("DELETE FROM %1").arg(table));
    connection.execute(QStringLiteral("INSERT INTO %1 (dia) VALUES (:dia)").arg(table),
                       {{QStringLiteral("dia"), ftDateTime, today}});
}

void moveDemoPlantTo(Connection& connection, platform::DateTime today)
{
    double seeded = 0;
    try {
        const ResultSet day = connection.execute(QStringLiteral("SELECT dia FROM %1").arg(demoDayTable(connection)));
        if (day.rows.empty()) return;
        seeded = day.rows.front().front().toNumber();
    } catch (const DatabaseError&) {
        return;  // not a demo plant
    }
    const double days = today.days() - seeded;
    if (days == 0) return;
    Transaction transaction(connection);
    for (const auto& [table, column] : dateColumns()) {
        connection.execute(QStringLiteral("UPDATE %1 SET %2 = %2 + :dias WHERE %2 IS NOT NULL").arg(table, column),
                           {{QStringLiteral("dias"), ftFloat, days}});
    }
    // Lot numbers are their day written as yyyymmdd.
    connection.execute(QStringLiteral(
        "UPDATE korva_pcp.parametro_lote SET numero_lote = TO_NUMBER(TO_CHAR(data_lote, 'YYYYMMDD'))"));
    recordDemoDay(connection, today);
    transaction.commit();
}

}  // namespace hostdb

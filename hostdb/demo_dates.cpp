#include <QRegularExpression>

#include "hostdb/hostdb.h"
#include "hostdb/schema.h"
#include "hostdb/server.h"
#include "platform/db/errors.h"

namespace hostdb {

using namespace platform::db;

namespace {

// The tables of the demo plant's own bookkeeping: the day its dates count from ("today"
// of its programmes and pre-labels), and the keys of the rows it seeded. A server would
// create a name without schema in the first schema of the session's search path,
// orafce's.
QString demoTable(const Connection& connection, const char* name)
{
    const QString table = QString::fromLatin1(name);
    return internal::onServer(connection) ? QStringLiteral("korva.") + table : table;
}
QString demoDayTable(const Connection& connection) { return demoTable(connection, "hostdb_demo_plant"); }
QString demoRowsTable(const Connection& connection) { return demoTable(connection, "hostdb_demo_rows"); }

struct DatedTable {
    QString name;
    QString key;
    QStringList dates;
};

// The host's tables with DATE columns, each with its key. Only keyed tables can tell the
// demo's rows from others; the demo seeds no other dated ones.
std::vector<DatedTable> datedTables()
{
    static const QRegularExpression date(QStringLiteral("(\\w+)\\s+DATE\\b"));
    static const QRegularExpression key(QStringLiteral("(\\w+)\\s+[\\w()]+\\s+NOT NULL PRIMARY KEY"));
    std::vector<DatedTable> tables;
    for (const internal::SchemaDefinition* schema : internal::allSchemas()) {
        for (const internal::TableDefinition& table : schema->tables) {
            const QString columns = QString::fromLatin1(table.columns);
            const QRegularExpressionMatch keyed = key.match(columns);
            if (!keyed.hasMatch()) continue;
            DatedTable dated{QString::fromLatin1(table.name), keyed.captured(1), {}};
            for (const QRegularExpressionMatch& m : date.globalMatch(columns)) dated.dates << m.captured(1);
            if (!dated.dates.isEmpty()) tables.push_back(dated);
        }
    }
    return tables;
}

bool exists(Connection& connection, const QString& table)
{
    try {
        connection.execute(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

}  // namespace

void recordDemoDay(Connection& connection, platform::DateTime today)
{
    const QString table = demoDayTable(connection);
    connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (dia DATE)").arg(table));
    connection.execute(QStringLiteral("DELETE FROM %1").arg(table));
    connection.execute(QStringLiteral("INSERT INTO %1 (dia) VALUES (:dia)").arg(table),
                       {{QStringLiteral("dia"), ftDateTime, today}});
    const QString rows = demoRowsTable(connection);
    connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (tabela VARCHAR2(61), chave NUMBER)").arg(rows));
    connection.execute(QStringLiteral("DELETE FROM %1").arg(rows));
    for (const DatedTable& t : datedTables()) {
        connection.execute(QStringLiteral("INSERT INTO %1 (tabela, chave) SELECT :tabela, %2 FROM %3").arg(rows, t.key, t.name),
                           {{QStringLiteral("tabela"), ftString, t.name}});
    }
}

void moveDemoPlantTo(Connection& connection, platform::DateTime today)
{
    // A database without the demo's record of its own rows was not seeded as the demo
    // plant here, or before rows could be told apart: none of its dates is the demo's.
    const QString dayTable = demoDayTable(connection);
    const QString rows = demoRowsTable(connection);
    if (!exists(connection, dayTable) || !exists(connection, rows)) return;
    Transaction transaction(connection);
    const QString lock = internal::onServer(connection) ? QStringLiteral(" FOR UPDATE") : QString();
    const ResultSet day = connection.execute(QStringLiteral("SELECT dia FROM %1").arg(dayTable) + lock);
    if (day.rows.empty()) return;
    const double days = today.days() - day.rows.front().front().toNumber();
    if (days == 0) return;
    const QString own = QStringLiteral("%1 IN (SELECT chave FROM %2 WHERE tabela = :tabela)");
    for (const DatedTable& t : datedTables()) {
        for (const QString& column : t.dates) {
            connection.execute(QStringLiteral("UPDATE %1 SET %2 = %2 + :dias WHERE %2 IS NOT NULL AND ").arg(t.name, column) +
                                   own.arg(t.key, rows),
                               {{QStringLiteral("dias"), ftFloat, days}, {QStringLiteral("tabela"), ftString, t.name}});
        }
    }
    // Lot numbers are their day written as yyyymmdd.
    connection.execute(QStringLiteral("UPDATE korva_pcp.parametro_lote SET numero_lote = TO_NUMBER(TO_CHAR(data_lote, "
                                      "'YYYYMMDD')) WHERE ") +
                           own.arg(QStringLiteral("id_parametro_lote"), rows),
                       {{QStringLiteral("tabela"), ftString, QStringLiteral("korva_pcp.parametro_lote")}});
    connection.execute(QStringLiteral("UPDATE %1 SET dia = :dia").arg(dayTable), {{QStringLiteral("dia"), ftDateTime, today}});
    transaction.commit();
}

}  // namespace hostdb

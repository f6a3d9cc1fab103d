#include "platform/db/pgerrors.h"

#include <QString>
#include <map>

namespace platform::db::pg {

namespace {

QString field(const PGresult* result, int code) {
    const char* text = result ? PQresultErrorField(result, code) : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}

QString qualified(const PGresult* result, int nameField) {
    const QString schema = field(result, PG_DIAG_SCHEMA_NAME).toUpper();
    const QString name = field(result, nameField).toUpper();
    return schema.isEmpty() ? name : schema + QLatin1Char('.') + name;
}

using Builder = QString (*)(const PGresult* result, const QString& message);

// Oracle's texts for the server's SQLSTATEs that have an Oracle counterpart.
const std::map<QByteArray, Builder>& oracleTexts() {
    static const std::map<QByteArray, Builder> texts = {
        {"23505",
         [](const PGresult* r, const QString&) {
             return QStringLiteral("ORA-00001: unique constraint (%1) violated").arg(qualified(r, PG_DIAG_CONSTRAINT_NAME));
         }},
        {"23502",
         [](const PGresult* r, const QString&) {
             return QStringLiteral("ORA-01400: cannot insert NULL into (%1.%2)")
                 .arg(qualified(r, PG_DIAG_TABLE_NAME), field(r, PG_DIAG_COLUMN_NAME).toUpper());
         }},
        {"42P01", [](const PGresult*, const QString& m) { return QStringLiteral("ORA-00942: table or view does not exist: ") + m; }},
        {"42703", [](const PGresult*, const QString& m) { return QStringLiteral("ORA-00904: invalid identifier: ") + m; }},
        {"42883", [](const PGresult*, const QString& m) { return QStringLiteral("ORA-00904: invalid identifier: ") + m; }},
        {"42P07", [](const PGresult*, const QString&) { return QStringLiteral("ORA-00955: name is already used by an existing object"); }},
        // The module binds no booleans and sends BLOBs in bytea's own form, so a text the
        // server cannot read is a text that is no number, as Oracle reports it.
        {"22P02", [](const PGresult*, const QString&) { return QStringLiteral("ORA-01722: invalid number"); }},
        {"22012", [](const PGresult*, const QString&) { return QStringLiteral("ORA-01476: divisor is equal to zero"); }},
        {"22001", [](const PGresult*, const QString& m) { return QStringLiteral("ORA-12899: value too large for column: ") + m; }},
        {"22003", [](const PGresult*, const QString& m) { return QStringLiteral("ORA-01438: value larger than specified precision allowed for this column: ") + m; }},
        {"40P01", [](const PGresult*, const QString&) { return QStringLiteral("ORA-00060: deadlock detected while waiting for resource"); }},
        {"21000", [](const PGresult*, const QString&) { return QStringLiteral("ORA-01427: single-row subquery returns more than one row"); }},
    };
    return texts;
}

// The server's "cached plan must not change result type", told by where it is raised
// rather than by its text, which the server's language setting translates.
bool planChanged(const PGresult* result, const QByteArray& state) {
    return state == "0A000" && field(result, PG_DIAG_SOURCE_FUNCTION) == QLatin1String("RevalidateCachedQuery");
}

// The server ends the session (an administrator's command, a shutdown) or the link fails.
bool lost(PGconn* conn, const QByteArray& state) {
    return PQstatus(conn) == CONNECTION_BAD || state.startsWith("08") || state.startsWith("57P");
}

}  // namespace

StorageFault storageFaultOf(const QByteArray& state) {
    static const std::map<QByteArray, StorageFault> faults = {
        {"53100", StorageFault::DiskFull}, {"25006", StorageFault::ReadOnly}, {"55P03", StorageFault::Locked}};
    const auto found = faults.find(state);
    return found == faults.end() ? StorageFault::None : found->second;
}

void raise(PGconn* conn, const PGresult* result) {
    const QByteArray state = field(result, PG_DIAG_SQLSTATE).toLatin1();
    if (lost(conn, state)) {
        throw ServerError(QStringLiteral("ORA-03113: end-of-file on communication channel\n") +
                              QString::fromUtf8(PQerrorMessage(conn)).trimmed(),
                          {}, true);
    }
    QString message = field(result, PG_DIAG_MESSAGE_PRIMARY);
    if (message.isEmpty()) message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    const auto& texts = oracleTexts();
    if (const auto it = texts.find(state); it != texts.end()) message = it->second(result, message);
    throw ServerError(message, state, false, planChanged(result, state));
}

}  // namespace platform::db::pg

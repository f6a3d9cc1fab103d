#include "testserver.h"

#include <libpq-fe.h>

#include <memory>
#include <stdexcept>

namespace testdb {

ServerDatabase::ServerDatabase() {
    run(QStringLiteral("CREATE SCHEMA korva; CREATE SCHEMA korva_pcp; CREATE SCHEMA korva_ven; CREATE SCHEMA sys"));
}

void ServerDatabase::run(const QString& sql) const {
    const std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(uri().toUtf8().constData()), &PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn.get(), sql.toUtf8().constData()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
}

}  // namespace testdb

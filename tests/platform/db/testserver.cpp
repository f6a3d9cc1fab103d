#include "testserver.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QUrl>
#include <atomic>
#include <memory>
#include <stdexcept>

namespace testdb {

namespace {

QString withDatabase(const QString& uri, const QString& database) {
    QUrl url(uri);
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

void runOn(const QString& uri, const QString& sql) {
    const std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(uri.toUtf8().constData()), &PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn.get(), sql.toUtf8().constData()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
}

}  // namespace

QString serverUri() { return qEnvironmentVariable("PRELABEL_TEST_POSTGRES"); }

ServerDatabase::ServerDatabase() {
    static std::atomic<int> count{0};
    name_ = QStringLiteral("prelabel_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
    runOn(serverUri(), QStringLiteral("CREATE DATABASE ") + name_);
    uri_ = withDatabase(serverUri(), name_);
    run(QStringLiteral("CREATE SCHEMA korva; CREATE SCHEMA korva_pcp; CREATE SCHEMA korva_ven; CREATE SCHEMA sys"));
}

ServerDatabase::~ServerDatabase() {
    try {
        runOn(serverUri(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    } catch (const std::exception&) {
        // The server goes with the test run; a database left behind harms nothing.
    }
}

void ServerDatabase::run(const QString& sql) const { runOn(uri_, sql); }

}  // namespace testdb

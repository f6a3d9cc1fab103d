#include "support/serverdatabase.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QUrl>
#include <atomic>
#include <memory>
#include <stdexcept>

namespace testsupport {

namespace {

struct ConnectionDeleter {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};

// Runs one statement on the server's maintenance database.
void maintenance(const QString& sql)
{
    const std::unique_ptr<PGconn, ConnectionDeleter> connection(PQconnectdb(testServerUri().toUtf8().constData()));
    if (PQstatus(connection.get()) != CONNECTION_OK)
        throw std::runtime_error(std::string("test server: ") + PQerrorMessage(connection.get()));
    PGresult* result = PQexec(connection.get(), sql.toUtf8().constData());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    const std::string message = PQresultErrorMessage(result);
    PQclear(result);
    if (!ok) throw std::runtime_error("test server: " + message);
}

}  // namespace

QString testServerUri() { return qEnvironmentVariable("PRELABEL_TEST_POSTGRES"); }

ServerDatabase::ServerDatabase()
{
    static std::atomic<int> count{0};
    name_ = QStringLiteral("test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
    maintenance(QStringLiteral("CREATE DATABASE %1 TEMPLATE template1").arg(name_));
    QUrl url(testServerUri());
    url.setPath(QLatin1Char('/') + name_);
    uri_ = url.toString();
}

ServerDatabase::~ServerDatabase()
{
    try {
        maintenance(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    } catch (const std::exception&) {
        // The server is going away with the run; the database goes with it.
    }
}

}  // namespace testsupport

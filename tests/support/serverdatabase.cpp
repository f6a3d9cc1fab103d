#include "support/serverdatabase.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QUrl>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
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

ServerDatabase::ServerDatabase() { createFrom(QStringLiteral("template1")); }

ServerDatabase::ServerDatabase(const QString& kind, const std::function<void(const QString& uri)>& seed)
{
    // Dropped when the process ends.
    static std::map<QString, std::unique_ptr<ServerDatabase>> seeded;
    static std::mutex mutex;
    const std::lock_guard guard(mutex);
    std::unique_ptr<ServerDatabase>& source = seeded[kind];
    if (!source) {
        auto made = std::make_unique<ServerDatabase>();
        seed(made->uri());
        source = std::move(made);
    }
    createFrom(source->name_);
}

void ServerDatabase::createFrom(const QString& templateName)
{
    static std::atomic<int> count{0};
    name_ = QStringLiteral("test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
    // With the server's fsync off, copying the files beats logging every page (the default).
    maintenance(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(name_, templateName));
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

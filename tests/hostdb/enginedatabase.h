#pragma once

// The host database on either engine, for the suites that run on both: in memory on the
// embedded engine, a database of its own on the tests' private server.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <optional>
#include <string>

#include "hostdb/hostdb.h"
#include "platform/db/connection.h"
#include "support/serverdatabase.h"

namespace hostdbtest {

using platform::db::Engine;

inline const auto kEngines = ::testing::Values(Engine::Embedded, Engine::PostgreSQL);

inline std::string engineName(Engine engine)
{
    return engine == Engine::PostgreSQL ? "PostgreSQL" : "Embedded";
}

inline std::string engineTestName(const ::testing::TestParamInfo<Engine>& info) { return engineName(info.param); }

// Whether the engine runs here: a run without the test server skips the server's cases.
inline bool engineAvailable(Engine engine)
{
    return engine == Engine::Embedded || !testsupport::testServerUri().isEmpty();
}

#define SKIP_UNLESS_AVAILABLE(engine) \
    if (!hostdbtest::engineAvailable(engine)) GTEST_SKIP() << "no test server (PRELABEL_TEST_POSTGRES)"

// Owns the server database of a test; keep it declared before the connections on it.
class EngineDatabase {
public:
    // A new database with the host's objects, logged in as `user`; with the demo plant
    // when asked for. On the server the demo plant is a copy of one seeded once per test
    // process and user.
    std::shared_ptr<platform::db::Connection> open(Engine engine, bool demoPlant,
                                                    const QString& user = QStringLiteral("OPERADOR"))
    {
        if (engine == Engine::Embedded) return hostdb::openMemory(demoPlant, user);
        if (demoPlant) {
            hostdb::DemoOptions options;
            options.seedDemo = true;
            options.user = user;
            if (!server_) {
                server_.emplace(QStringLiteral("demo plant of ") + user,
                                [&options](const QString& uri) { hostdb::openServer(uri, options); });
            }
            return open(engine, options);
        }
        auto connection = platform::db::Connection::open(server().uri());
        connection->login(hostdb::databaseUser(user));
        hostdb::createObjects(*connection);
        return connection;
    }

    // A new database with the demo plant seeded from the options.
    std::shared_ptr<platform::db::Connection> open(Engine engine, hostdb::DemoOptions options)
    {
        if (engine == Engine::Embedded) return hostdb::openMemory(options);
        options.seedDemo = true;
        return hostdb::openServer(server().uri(), options);
    }

    // A session on the test's own database that the first session makes with the demo
    // plant: a file on the embedded engine, the server database on the server.
    std::shared_ptr<platform::db::Connection> openSession(Engine engine)
    {
        hostdb::DemoOptions demo;
        demo.seedDemo = true;
        if (engine == Engine::Embedded) return hostdb::openFile(folder_.filePath(QStringLiteral("korva.db")), demo);
        return hostdb::openServer(server().uri(), demo);
    }

    // The server database, made on first use.
    const testsupport::ServerDatabase& server()
    {
        if (!server_) server_.emplace();
        return *server_;
    }

private:
    QTemporaryDir folder_;
    std::optional<testsupport::ServerDatabase> server_;
};

}  // namespace hostdbtest

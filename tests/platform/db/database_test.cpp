/*
 * Covers how connections are found and owned: by handle, by a Database alias that attaches to a
 * host's connection, and by an alias that opens its own from parameters. Queries name an alias and
 * reach the connection through it. An attached connection outlives the alias's Close, while one
 * the alias opened is closed with it. Handles stop resolving once their connection is closed, even
 * while the object still exists.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/exceptions.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "testdatabase.h"

using namespace platform;
using namespace platform::db;

namespace {

// Runs the action and requires an Exception with exactly this message. Any other exception type
// passes through and fails the test by itself.
void expectMessage(const std::function<void()>& action, const QString& message) {
    try {
        action();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), message);
    }
}

// Destroyed at exit after the engine's own statics: the engine must still be there.
std::shared_ptr<Connection> gKeptByTheHost;

TEST(HandlesTest, AConnectionInStaticStorageOutlivesNothingItNeeds) {
    // The connection is still open when the test ends; its destructor runs at process exit, so a
    // problem there shows as a crash after the last test.
    gKeptByTheHost = Connection::open(QStringLiteral(":memory:"));
    EXPECT_EQ(Connection::fromHandle(gKeptByTheHost->handle()), gKeptByTheHost);
}

TEST(HandlesTest, OnlyLiveHandlesResolve) {
    auto db = Connection::open(QStringLiteral(":memory:"));
    EXPECT_EQ(Connection::fromHandle(db->handle()), db);
    const Connection::Handle handle = db->handle();
    const QString invalid = QStringLiteral("Invalid database handle");
    // This address never belonged to a connection, so the lookup has to reject the value without
    // reading through it.
    expectMessage([] { Connection::fromHandle(reinterpret_cast<Connection::Handle>(0x1234)); }, invalid);
    expectMessage([] { Connection::fromHandle(nullptr); }, invalid);
    db->close();
    expectMessage([&] { Connection::fromHandle(handle); }, invalid);
    auto other = Connection::open(QStringLiteral(":memory:"));
    // The closed connection is still held by db here. If the new one got the same handle, a stale
    // copy would resolve to the wrong connection.
    EXPECT_NE(other->handle(), handle);
    db.reset();
    expectMessage([&] { Connection::fromHandle(handle); }, invalid);
}

TEST(DatabaseTest, TheHandedOverLanguageIsTheSessionsDateLanguage) {
    auto connection = testdb::openSample();
    Database database(QStringLiteral("Idioma"));
    database.setHandle(connection->handle());
    // The parameters arrive after the handle and must still reach the running session. The text
    // 05/03/2024 is read day first, hence MARCH, and FM removes the padding after the month's
    // name.
    database.setParams({QStringLiteral("DEFAULT COMPANY=5"), QStringLiteral("LANGUAGE=3")});
    EXPECT_EQ(testdb::scalar(*connection, QStringLiteral("SELECT TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'FMMONTH') FROM dual")),
              Variant(QStringLiteral("MARCH")));
    // A null handle detaches the alias, whereas fromHandle refuses one.
    database.setHandle(nullptr);
}

TEST(DatabaseTest, AliasesIgnoreLetterCase) {
    Database alias(QStringLiteral("Data_Base"));
    EXPECT_EQ(Database::find(QStringLiteral("DATA_BASE")), &alias);
    EXPECT_EQ(Database::find(QStringLiteral("data_base")), &alias);
    EXPECT_EQ(Database::find(QStringLiteral("Outra")), nullptr);
    expectMessage([] { Database::connectionOf(QStringLiteral("Outra")); },
                  QStringLiteral("Unknown database: Outra"));
    // Names are unique regardless of letter case, so a second alias fails in its constructor while
    // the first is alive.
    EXPECT_THROW(Database(QStringLiteral("DATA_base")), Exception);
}

class DatabaseOnEngineTest : public testdb::EngineTest {};

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseOnEngineTest, testdb::allEngines(), testdb::engineName);

TEST_P(DatabaseOnEngineTest, AttachingRunsNoLoginAndCloseDataSetsClosesQueries) {
    testdb::Sample sample(GetParam());
    auto host = sample.db;
    host->login(QStringLiteral("HOST"));
    Database alias(QStringLiteral("Data_Base"));
    int connects = 0;
    alias.AfterConnect = [&](Database&) { ++connects; };
    // A refused handle raises an error, and the alias can still be attached afterwards.
    expectMessage([&] { alias.setHandle(reinterpret_cast<Connection::Handle>(0x10)); },
                  QStringLiteral("Invalid database handle"));
    alias.setHandle(host->handle());
    EXPECT_TRUE(alias.Connected());
    EXPECT_EQ(alias.Handle(), host->handle());
    Query a(QStringLiteral("data_base")), b(QStringLiteral("DATA_BASE"));
    a.setSQLText(QStringLiteral("SELECT USER FROM dual"));
    b.setSQLText(QStringLiteral("SELECT 1 FROM dual"));
    a.Open();
    b.Open();
    EXPECT_EQ(a.Fields(0).AsString(), QStringLiteral("HOST"));
    alias.CloseDataSets();
    EXPECT_FALSE(a.Active());
    EXPECT_FALSE(b.Active());
    // Closing the data sets leaves the alias connected, so a query can open again. One is left
    // open here for Close to deal with.
    a.Open();
    alias.Close();
    EXPECT_FALSE(a.Active());
    EXPECT_FALSE(alias.Connected());
    // The host opened this connection, so closing the alias only lets go of it.
    EXPECT_TRUE(host->isOpen());
    EXPECT_EQ(connects, 0);
}

TEST_P(DatabaseOnEngineTest, OpensByItselfWithInitializerAndAfterConnect) {
    // The alias reopens this database by its path after the sample's own connection is closed; an
    // in-memory one would be gone by then.
    testdb::Sample sample(GetParam(), testdb::Sample::Storage::File);
    const QString path = sample.db->path();
    sample.db->close();
    QStringList steps;
    // The initializer is static and captures locals by reference, so it must be cleared before
    // this test returns. It runs ahead of AfterConnect, whose query already needs the schema.
    Connection::setInitializer([&](Connection& c) {
        steps << QStringLiteral("initializer ") + c.user();
        c.registerSchema(QStringLiteral("korva_pcp"));
    });
    Database alias(QStringLiteral("Data_Base"));
    alias.setParams({QStringLiteral("SERVER NAME=") + path,
                     QStringLiteral("user name=ana"), QStringLiteral("LANGUAGE=2")});
    EXPECT_EQ(alias.paramValue(QStringLiteral("Language")), QStringLiteral("2"));
    // This query goes through the very alias that is being opened, so the alias must already hand
    // out its connection here instead of opening again or waiting for itself.
    alias.AfterConnect = [&](Database& d) {
        Query q(d.DatabaseName());
        q.setSQLText(QStringLiteral("SELECT COUNT(*) FROM korva_pcp.lote"));
        q.Open();
        steps << QStringLiteral("after connect %1").arg(q.Fields(0).AsInteger());
    };
    // Workers reaching the alias at once: it opens one connection, once.
    std::vector<std::thread> workers;
    std::atomic<int> failures{0};
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&] {
            try {
                Query q(QStringLiteral("data_base"));
                q.setSQLText(QStringLiteral("SELECT USER FROM dual"));
                q.Open();
                if (q.Fields(0).AsString() != QStringLiteral("ana")) ++failures;
            } catch (...) {
                ++failures;
            }
        });
    }
    // The steps list has no lock of its own and is read only after every worker has ended.
    for (std::thread& t : workers) t.join();
    Connection::setInitializer(nullptr);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(steps, (QStringList{"initializer ana", "after connect 0"}));
    const Connection::Handle own = alias.Handle();
    alias.Close();
    // This connection was opened by the alias, so Close ends it and its handle no longer resolves.
    EXPECT_THROW(Connection::fromHandle(own), DatabaseError);
}

}  // namespace

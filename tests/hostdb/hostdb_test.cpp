// Opening the host database: new and existing files, sessions, the initializer.

#include <gtest/gtest.h>

#include <QThread>
#include <array>
#include <latch>
#include <thread>

#include "hostdb/demoplant.h"
#include "hostdb/hostdb.h"
#include "enginedatabase.h"
#include "queryhelpers.h"

namespace {

using namespace hostdbtest;
using namespace platform::db;
namespace demo = hostdb::demo;

const QString kCurrentCompany = QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual");
const QString kSetCompany = QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;");
const QString kPreLabels = QStringLiteral("select count(*) from korva_pcp.pre_etiqueta");

// Sessions on one database: a file of the embedded engine, a database of the server.
class HostDatabaseSessions : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override { SKIP_UNLESS_AVAILABLE(GetParam()); }
    std::shared_ptr<Connection> open() { return database.openSession(GetParam()); }
    EngineDatabase database;
};

TEST_P(HostDatabaseSessions, ANewDatabaseGetsTheDemoOnceAndKeepsItsRows)
{
    qint64 preLabels = 0;
    {
        auto first = open();
        preLabels = firstValue(*first, kPreLabels).toInteger();
        EXPECT_GT(preLabels, 0);
        first->execute(QStringLiteral("delete from korva_pcp.pre_etiqueta where id_linha_producao = 2"));
        preLabels = firstValue(*first, kPreLabels).toInteger();
    }
    auto again = open();
    EXPECT_EQ(firstValue(*again, kPreLabels).toInteger(), preLabels);
    EXPECT_EQ(again->user(), QStringLiteral("OPERADOR"));
    EXPECT_EQ(firstValue(*again, QStringLiteral("select korva_pcp.sequence_alphanumerico(35, 2) from dual")).toText(),
              QStringLiteral("0Z"));
}

TEST_P(HostDatabaseSessions, EachSessionKeepsItsOwnCompany)
{
    auto first = open();
    auto second = open();
    EXPECT_TRUE(firstValue(*first, kCurrentCompany).isNull());

    first->execute(kSetCompany, {{QStringLiteral("empresa"), ftFloat, double(demo::kCompany)}});
    second->execute(kSetCompany, {{QStringLiteral("empresa"), ftFloat, double(demo::kOtherCompany)}});
    EXPECT_EQ(firstValue(*first, kCurrentCompany).toInteger(), demo::kCompany);
    EXPECT_EQ(firstValue(*second, kCurrentCompany).toInteger(), demo::kOtherCompany);
}

TEST_P(HostDatabaseSessions, EachSessionHasItsOwnHandoffRows)
{
    const QString insert = QStringLiteral(
        "insert into korva.korva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', :v, 1)");
    const QString rows = QStringLiteral("select c_value from korva.korva_session where name like '*BDE*%'");
    auto stationA = open();
    auto stationB = open();
    stationA->execute(insert, {{QStringLiteral("v"), ftString, QStringLiteral("2")}});
    EXPECT_TRUE(stationB->execute(rows).rows.empty());
    stationB->execute(insert, {{QStringLiteral("v"), ftString, QStringLiteral("3")}});
    EXPECT_EQ(stationB->execute(QStringLiteral("delete korva.korva_session where name like '*BDE*%'")).rowsAffected, 1);
    EXPECT_EQ(firstValue(*stationA, rows).toText(), QStringLiteral("2"));
}

INSTANTIATE_TEST_SUITE_P(Engines, HostDatabaseSessions, kEngines, engineTestName);

// The server keeps every session's hand-over rows in one table: a session that ended
// leaves its rows until the next station opens the database.
TEST(HostDatabaseOnPostgreSQL, RowsOfEndedSessionsAreClearedWhenAStationOpens)
{
    SKIP_UNLESS_AVAILABLE(Engine::PostgreSQL);
    EngineDatabase database;
    const QString insert = QStringLiteral(
        "insert into korva.korva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '2', 1)");
    const QString allRows = QStringLiteral("select count(*) from korva.korva_session_sessoes");
    auto staying = database.openSession(Engine::PostgreSQL);
    staying->execute(insert);
    database.openSession(Engine::PostgreSQL)->execute(insert);
    EXPECT_EQ(firstValue(*staying, allRows).toInteger(), 2);

    // The server process of a closed session ends a moment after the close.
    qint64 left = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        left = firstValue(*database.openSession(Engine::PostgreSQL), allRows).toInteger();
        if (left == 1) break;
        QThread::msleep(20);
    }
    EXPECT_EQ(left, 1);
    EXPECT_EQ(firstValue(*staying, QStringLiteral("select count(*) from korva.korva_session")).toInteger(), 1);
}

// Two stations opening an empty database at the same instant: the one that comes second
// waits for the first's objects and demo plant instead of making them again.
TEST(HostDatabaseOnPostgreSQL, StationsOpeningAnEmptyDatabaseAtOnceShareOneDemoPlant)
{
    SKIP_UNLESS_AVAILABLE(Engine::PostgreSQL);
    EngineDatabase alone;
    const qint64 demoPreLabels = firstValue(*alone.openSession(Engine::PostgreSQL), kPreLabels).toInteger();

    EngineDatabase database;
    const QString uri = database.server().uri();
    std::latch start(2);
    std::array<std::shared_ptr<Connection>, 2> stations;
    std::array<std::string, 2> failures;
    {
        std::array<std::jthread, 2> openers;
        for (size_t i = 0; i < openers.size(); ++i) {
            openers[i] = std::jthread([&, i] {
                start.arrive_and_wait();
                try {
                    stations[i] = hostdb::openServer(uri, {.seedDemo = true});
                } catch (const std::exception& e) {
                    failures[i] = e.what();
                }
            });
        }
    }
    for (size_t i = 0; i < stations.size(); ++i) {
        ASSERT_TRUE(stations[i]) << "station " << i << ": " << failures[i];
        EXPECT_EQ(firstValue(*stations[i], kPreLabels).toInteger(), demoPreLabels) << "station " << i;
    }
}

// A lost connection ends the server session; the station's next statement runs on a new
// one, which must still know the company a host procedure set in the old one.
TEST(HostDatabaseOnPostgreSQL, TheCompanySurvivesALostConnection)
{
    SKIP_UNLESS_AVAILABLE(Engine::PostgreSQL);
    EngineDatabase database;
    auto station = database.openSession(Engine::PostgreSQL);
    station->execute(kSetCompany, {{QStringLiteral("empresa"), ftFloat, double(demo::kOtherCompany)}});
    database.openSession(Engine::PostgreSQL)
        ->execute(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                                 "where datname = current_database() and pid <> pg_backend_pid()"));
    EXPECT_ANY_THROW(station->execute(kCurrentCompany));
    EXPECT_EQ(firstValue(*station, kCurrentCompany).toInteger(), demo::kOtherCompany);
}

TEST(HostDatabaseInitializer, InstallsTheRoutinesOnAConnection)
{
    hostdb::installAsInitializer();
    auto connection = Connection::open(QStringLiteral(":memory:"));
    EXPECT_FALSE(connection->hasFunction(QStringLiteral("korva.pkg_korva.get_empresa")));
    Connection::runInitializer(*connection);
    EXPECT_TRUE(connection->hasFunction(QStringLiteral("KORVA.PKG_KORVA.GET_EMPRESA")));
    EXPECT_TRUE(connection->hasProcedure(QStringLiteral("sys.set_role")));
    EXPECT_TRUE(connection->hasSchema(QStringLiteral("korva_pcp")));
    Connection::setInitializer({});
}

class HostDatabase : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override { SKIP_UNLESS_AVAILABLE(GetParam()); }
    EngineDatabase database;
};

TEST_P(HostDatabase, AnEmptyDatabaseHasTheObjectsButNoPlant)
{
    auto db = database.open(GetParam(), false, QStringLiteral("CONSULTA"));
    EXPECT_EQ(db->user(), QStringLiteral("CONSULTA"));
    EXPECT_EQ(firstValue(*db, QStringLiteral("select dummy from dual")).toText(), QStringLiteral("X"));
    EXPECT_EQ(firstValue(*db, QStringLiteral("select count(*) from korva_pcp.linha_producao")).toInteger(), 0);
    EXPECT_GT(firstValue(*db, QStringLiteral("select count(*) from korva.traducao_erro")).toInteger(), 0);
}

// A plant database made by an older version lacks the tables added since (the pre-label
// journal): opening it adds them and keeps every row it had.
TEST_P(HostDatabaseSessions, ADatabaseMadeBeforeGetsTheTablesAddedSince)
{
    qint64 preLabels = 0;
    {
        auto db = open();
        preLabels = firstValue(*db, kPreLabels).toInteger();
        db->execute(QStringLiteral("DROP TABLE korva_pcp.pre_etiqueta_envio"));
    }
    auto db = open();
    EXPECT_EQ(firstValue(*db, kPreLabels).toInteger(), preLabels);
    EXPECT_EQ(firstValue(*db, QStringLiteral("select count(*) from korva_pcp.pre_etiqueta_envio")).toInteger(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, HostDatabase, kEngines, engineTestName);

}  // namespace

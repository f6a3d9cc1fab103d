#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <set>
#include <thread>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "testdatabase.h"
#include "testserver.h"

using namespace platform;
using namespace platform::db;

namespace {

const QString kLote = QStringLiteral("korva_pcp.lote");

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_SERVER();
        server = std::make_unique<testdb::ServerDatabase>();
        db = Connection::open(server->uri());
        db->execute(QStringLiteral("CREATE TABLE korva_pcp.lote (id NUMBER(9) PRIMARY KEY, nome VARCHAR2(30), "
                                   "peso NUMBER(10,3), data_criacao DATE)"));
    }

    // Ends every other session on the test's database, as a server restart or a network
    // failure would.
    void terminateOtherSessions() {
        server->run(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                   "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
    }

    qint64 count() { return testdb::scalar(*db, QStringLiteral("SELECT COUNT(*) FROM korva_pcp.lote")).toInteger(); }

    void insert(int id) {
        db->execute(QStringLiteral("INSERT INTO korva_pcp.lote (id, nome) VALUES (:id, 'x')"),
                    {{QStringLiteral("id"), ftInteger, id}});
    }

    std::unique_ptr<testdb::ServerDatabase> server;
    std::shared_ptr<Connection> db;
};

void expectLost(const std::function<void()>& statement) {
    try {
        statement();
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-03113: end-of-file on communication channel")))
            << e.message().toStdString();
    }
}

TEST_F(ServerTest, OpensTheServerEngineForAServerUri) {
    EXPECT_EQ(db->engine(), Engine::PostgreSQL);
    EXPECT_EQ(Connection::open(QStringLiteral(":memory:"))->engine(), Engine::Embedded);
    EXPECT_THROW(db->registerFunction(QStringLiteral("korva.pkg.f"), [](Connection&, const RoutineArgs&) { return Variant(); }),
                 DatabaseError);
    EXPECT_THROW(db->setServerClockSkew(1.0), DatabaseError);
    db->setServerClockSkew(0.0);
    EXPECT_THROW(Connection::open(testdb::serverUri() + QStringLiteral("&dbname=no_such_database")), DatabaseError);
}

// A database created without orafce: connecting says what to run rather than failing
// later on a schema "oracle" that does not exist.
TEST_F(ServerTest, ADatabaseWithoutOrafceSaysWhatToRun) {
    db.reset();
    server->run(QStringLiteral("DROP EXTENSION orafce CASCADE"));
    try {
        Connection::open(server->uri());
        FAIL() << "connected";
    } catch (const DatabaseError& e) {
        // In the machine's language: Portuguese unless it is Spanish or English.
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(": CREATE EXTENSION orafce;"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("schema"))) << e.message().toStdString();
    }
    server->run(QStringLiteral("CREATE EXTENSION orafce"));
    EXPECT_EQ(testdb::scalar(*Connection::open(server->uri()), QStringLiteral("SELECT NVL(NULL, 3) FROM dual")).toInteger(), 3);
}

TEST_F(ServerTest, AScalarSubqueryOfTwoRowsRaisesOraclesError) {
    insert(1);
    insert(2);
    try {
        db->execute(QStringLiteral("SELECT (SELECT id FROM korva_pcp.lote) FROM dual"));
        FAIL() << "answered";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ORA-01427: single-row subquery returns more than one row"));
    }
}

TEST_F(ServerTest, AStatementAfterATerminatedBackendReconnectsWithTheSessionsState) {
    db->login(QStringLiteral("OPERADOR"));
    db->setPackageVariable(QStringLiteral("korva.pkg_korva.empresa"), 7);
    insert(1);
    terminateOtherSessions();
    expectLost([&] { count(); });
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(db->packageVariable(QStringLiteral("KORVA.pkg_korva.EMPRESA")), Variant(7));
    EXPECT_EQ(testdb::scalar(*db, QStringLiteral("SELECT USER FROM dual")), Variant(QStringLiteral("OPERADOR")));
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(ServerTest, ALostConnectionInsideATransactionFailsUntilTheTransactionEnds) {
    insert(1);
    {
        Transaction transaction(*db);
        insert(2);
        terminateOtherSessions();
        expectLost([&] { insert(3); });
        // The rest of the transaction must not run on a fresh session by itself.
        expectLost([&] { insert(4); });
        EXPECT_TRUE(db->inTransaction());
        expectLost([&] { transaction.commit(); });
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count(), 1);
    insert(5);
    EXPECT_EQ(count(), 2);
}

TEST_F(ServerTest, AFailingStatementInsideATransactionUndoesOnlyItself) {
    Transaction transaction(*db);
    insert(1);
    try {
        insert(1);
        ADD_FAILURE() << "a second row with the same key";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-00001: unique constraint (KORVA_PCP.LOTE_PKEY)")))
            << e.message().toStdString();
    }
    EXPECT_THROW(db->execute(QStringLiteral("SELECT no_such_column FROM korva_pcp.lote")), DatabaseError);
    insert(2);
    {
        // A nested level rolls back what it did, and only that.
        Transaction inner(*db);
        insert(3);
    }
    transaction.commit();
    EXPECT_EQ(count(), 2);
}

TEST_F(ServerTest, ConnectionsOnThreadsNeverShareASequenceValue) {
    db->execute(QStringLiteral("CREATE SEQUENCE korva_pcp.sq_lote START WITH 100"));
    EXPECT_TRUE(db->hasSequence(QStringLiteral("KORVA_PCP.SQ_LOTE")));
    EXPECT_FALSE(db->hasSequence(QStringLiteral("korva_pcp.lote")));
    {
        Transaction transaction(*db);
        EXPECT_EQ(db->nextValue(QStringLiteral("korva_pcp.sq_lote")), 100);
    }
    constexpr int kThreads = 4;
    constexpr int kValues = 100;
    std::vector<std::vector<qint64>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            auto station = Connection::open(server->uri());
            for (int i = 0; i < kValues; ++i) taken[t].push_back(station->nextValue(QStringLiteral("korva_pcp.sq_lote")));
        });
    }
    for (std::thread& t : threads) t.join();
    std::set<qint64> distinct;
    for (const auto& values : taken) distinct.insert(values.begin(), values.end());
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads * kValues));
    EXPECT_GT(*distinct.begin(), 100);
    EXPECT_THROW(db->nextValue(QStringLiteral("korva_pcp.no_such_sequence")), DatabaseError);
}

TEST_F(ServerTest, ParametersTravelTypedAndAnEmptyTextIsNull) {
    const DateTime when = DateTime::fromLocal(QDateTime(QDate(2026, 3, 29), QTime(1, 30, 15)));
    db->execute(QStringLiteral("INSERT INTO korva_pcp.lote (id, nome, peso, data_criacao) VALUES (:id, :nome, :peso, :data)"),
                {{QStringLiteral("ID"), ftInteger, 1},
                 {QStringLiteral("nome"), ftString, QString()},
                 {QStringLiteral("peso"), ftFloat, 12.345},
                 {QStringLiteral("data"), ftDateTime, DateTime(when.days() + 0.2 / 86400)}});
    const ResultSet r = db->execute(QStringLiteral("SELECT id, nome, peso, data_criacao FROM korva_pcp.lote WHERE nome IS NULL"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], Variant(1));
    EXPECT_TRUE(r.rows[0][1].isNull());
    EXPECT_EQ(r.rows[0][2], Variant(12.345));
    EXPECT_EQ(r.rows[0][3].toDateTime().toLocal(), when.toLocal());
    EXPECT_EQ(testdb::scalar(*db, QStringLiteral("SELECT COUNT(*) FROM korva_pcp.lote WHERE data_criacao = :d AND peso = :p"),
                             {{QStringLiteral("d"), ftDateTime, when}, {QStringLiteral("p"), ftString, QStringLiteral("12.345")}}),
              Variant(1.0));
    EXPECT_EQ(testdb::scalar(*db, QStringLiteral("SELECT COUNT(*) FROM dual WHERE :p IS NULL"),
                             {{QStringLiteral("p"), ftString, QString()}}),
              Variant(1.0));
}

TEST_F(ServerTest, ColumnsHaveTheEmbeddedEnginesNamesTypesAndSizes) {
    const QString sql = QStringLiteral("SELECT id, nome \"Nome\", peso, data_criacao, 'ab' texto "
                                       "FROM korva_pcp.lote");
    insert(1);
    auto embedded = testdb::openSample();
    testdb::addLotes(*embedded, 1);
    const ResultSet expected = embedded->execute(sql);
    const ResultSet got = db->execute(sql);
    ASSERT_EQ(got.columns.size(), expected.columns.size());
    for (size_t i = 0; i < got.columns.size(); ++i) {
        SCOPED_TRACE(expected.columns[i].name.toStdString());
        EXPECT_EQ(got.columns[i].name, expected.columns[i].name);
        EXPECT_EQ(got.columns[i].type, expected.columns[i].type);
        EXPECT_EQ(got.columns[i].size, expected.columns[i].size);
    }
}

// CLOB, NCLOB and LONG are all text on the server; a text expression is no table column.
TEST_F(ServerTest, ATextColumnOfATableIsAMemoAndATextExpressionAString) {
    db->execute(QStringLiteral("CREATE TABLE korva_pcp.layout (id NUMBER(9), corpo CLOB, nota NCLOB, antigo LONG, "
                               "nome VARCHAR2(10))"));
    db->execute(QStringLiteral("INSERT INTO korva_pcp.layout (id, corpo, nome) VALUES (1, 'texto longo', 'abc')"));
    const std::pair<const char*, FieldType> cases[] = {
        {"corpo", ftMemo},
        {"nota", ftMemo},
        {"antigo", ftMemo},
        {"nome", ftString},
        {"nome || 'x'", ftString},
        {"upper(nome)", ftString},
    };
    for (const auto& [column, type] : cases) {
        const ResultSet r = db->execute(QStringLiteral("SELECT %1 FROM korva_pcp.layout").arg(QString::fromLatin1(column)));
        EXPECT_EQ(r.columns.front().type, type) << column;
    }
    const ResultSet sub = db->execute(QStringLiteral("SELECT l.corpo FROM (SELECT corpo FROM korva_pcp.layout) l"));
    EXPECT_EQ(sub.columns.front().type, ftMemo);
    EXPECT_EQ(sub.rows.front().front(), Variant(QStringLiteral("texto longo")));
}

// Routines that another session creates, or that come while the connection is away,
// are found without DDL of this session's own.
TEST_F(ServerTest, RoutinesCreatedBySomeoneElseAreFound) {
    EXPECT_FALSE(db->hasFunction(QStringLiteral("korva.pkg_calc.dobro")));
    server->run(QStringLiteral(
        "CREATE FUNCTION korva.pkg_calc__dobro(n numeric) RETURNS numeric LANGUAGE sql AS 'SELECT 2 * n';"
        "CREATE FUNCTION korva.pkg_calc__limpa() RETURNS void LANGUAGE sql AS ''"));
    EXPECT_EQ(testdb::scalar(*db, QStringLiteral("SELECT korva.pkg_calc.dobro(21) FROM dual")).toInteger(), 42);
    EXPECT_NO_THROW(db->execute(QStringLiteral("BEGIN korva.pkg_calc.limpa; END;")));

    // A name that a fresh reading did not find reads the catalog no more: each new
    // statement naming it would read it again.
    EXPECT_THROW(db->execute(QStringLiteral("SELECT korva.pkg_calc.triplo(1) FROM dual")), DatabaseError);
    server->run(QStringLiteral("CREATE FUNCTION korva.pkg_calc__triplo(n numeric) RETURNS numeric LANGUAGE sql AS 'SELECT 3 * n'"));
    EXPECT_THROW(db->execute(QStringLiteral("SELECT korva.pkg_calc.triplo(2) FROM dual")), DatabaseError);

    // A new session reads it again.
    terminateOtherSessions();
    expectLost([&] { count(); });
    EXPECT_EQ(testdb::scalar(*db, QStringLiteral("SELECT korva.pkg_calc.triplo(2) FROM dual")).toInteger(), 6);
}

// Another station's ALTER TABLE changes the result columns of a statement this one has
// prepared; the statement runs with the new columns, inside a transaction too.
TEST_F(ServerTest, AStatementRunsAgainWhenAnotherSessionChangedItsTable) {
    const QString select = QStringLiteral("SELECT * FROM korva_pcp.lote");
    insert(1);
    EXPECT_EQ(db->execute(select).columns.size(), 4u);
    auto other = Connection::open(server->uri());
    other->execute(QStringLiteral("ALTER TABLE korva_pcp.lote ADD lado VARCHAR2(1)"));
    const ResultSet widened = db->execute(select);
    ASSERT_EQ(widened.columns.size(), 5u);
    EXPECT_EQ(widened.columns.back().name, QStringLiteral("LADO"));
    ASSERT_EQ(widened.rows.size(), 1u);
    EXPECT_EQ(widened.rows.front().size(), 5u);

    other->execute(QStringLiteral("ALTER TABLE korva_pcp.lote ADD turno NUMBER(1)"));
    {
        Transaction transaction(*db);
        insert(2);
        const ResultSet again = db->execute(select);
        EXPECT_EQ(again.columns.size(), 6u);
        EXPECT_EQ(again.rows.size(), 2u);
        insert(3);
        transaction.commit();
    }
    EXPECT_EQ(count(), 3);
}

TEST_F(ServerTest, RoutinesAndSessionStatementsRunOnTheServer) {
    server->run(QStringLiteral(
        "CREATE FUNCTION korva.pkg_korva__get_empresa() RETURNS numeric LANGUAGE sql AS 'SELECT 7';"
        "CREATE FUNCTION korva.pkg_korva__limpa() RETURNS void LANGUAGE sql AS '';"
        "CREATE FUNCTION sys.set_role(role text, password text) RETURNS void LANGUAGE plpgsql AS "
        "$$BEGIN RAISE EXCEPTION 'ORA-01979: missing or invalid password for role %: %', role, password; END$$"));
    EXPECT_TRUE(db->hasFunction(QStringLiteral("KORVA.PKG_KORVA.GET_EMPRESA")));
    EXPECT_FALSE(db->hasProcedure(QStringLiteral("korva.pkg_korva.get_empresa")));
    EXPECT_TRUE(db->hasProcedure(QStringLiteral("korva.pkg_korva.limpa")));
    EXPECT_TRUE(db->hasSchema(QStringLiteral("KORVA_PCP")));
    try {
        db->execute(QStringLiteral("SET ROLE gerente IDENTIFIED BY segredo123"));
        ADD_FAILURE() << "the role was granted";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-01979"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("segredo123")));
    }
    db->execute(QStringLiteral("ALTER SESSION SET COMMIT_WAIT = 'NOWAIT'"));
    EXPECT_EQ(testdb::scalar(*db, QStringLiteral("SELECT current_setting('synchronous_commit') FROM dual")),
              Variant(QStringLiteral("off")));
    db->beginTransaction();
    insert(1);
    db->execute(QStringLiteral("COMMIT"));
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count(), 1);
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>

#include <QDateTime>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <span>

#include "platform/core/formatsettings.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "testdatabase.h"

using namespace platform;
using namespace platform::db;

namespace {

// 23:59:58, in whole seconds as a DATE holds them.
constexpr double kAlmostMidnight = 86398.0 / 86400;

class StatementsTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_ENGINE(GetParam());
        today = DateTime::now().wholeDays();
        sample = std::make_unique<testdb::Sample>(GetParam());
        db = sample->db;
        db->login(QStringLiteral("OPERADOR"));
        db->createSequence(QStringLiteral("korva_pcp.sq_teste"), 10);
        db->execute(QStringLiteral("INSERT INTO korva_ven.produto (id, descricao) VALUES (1, 'Picanha')"));
        const char* const rows[] = {
            "INSERT INTO korva_pcp.lote (id, id_produto, nome, peso, data_criacao, data_anterior) "
            "VALUES (1, 1, 'hoje', 12.5, :quase_meia_noite, :ontem)",
            "INSERT INTO korva_pcp.lote (id, id_produto, nome, peso, data_criacao) VALUES (2, 1, 'ontem', 3, :ontem)",
            "INSERT INTO korva_pcp.lote (id, id_produto, nome) VALUES (3, 2, 'sem data')",
            "INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '2', 1)",
            "INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ('*bde*OUTRO', 'x', 2)",
        };
        const std::vector<BindValue> dates{
            {QStringLiteral("quase_meia_noite"), ftDateTime, DateTime(today.days() + kAlmostMidnight)},
            {QStringLiteral("ontem"), ftDateTime, DateTime(today.days() - 0.5)},
        };
        for (const char* sql : rows) {
            std::vector<BindValue> params;
            for (const BindValue& d : dates) {
                if (QString::fromLatin1(sql).contains(QLatin1Char(':') + d.name)) params.push_back(d);
            }
            db->execute(QString::fromLatin1(sql), params);
        }
    }

    DateTime today;
    std::unique_ptr<testdb::Sample> sample;
    std::shared_ptr<Connection> db;
};

// What only the embedded engine has: SQLite's own types and texts, routines of the host.
class EmbeddedStatementsTest : public StatementsTest {};

INSTANTIATE_TEST_SUITE_P(Engines, StatementsTest, testdb::allEngines(), testdb::engineName);
INSTANTIATE_TEST_SUITE_P(Embedded, EmbeddedStatementsTest, ::testing::Values(Engine::Embedded), testdb::engineName);

struct ValueCase {
    const char* what;
    const char* sql;
    std::vector<BindValue> params;
    Variant expected;
    // Where the server cannot answer as Oracle does: a part of the error it raises instead.
    const char* serverRefuses = nullptr;
};

// Runs `check` for a case; on the server a case it refuses must fail with its error.
void expectCase(Engine engine, const char* serverRefuses, const std::function<void()>& check) {
    const bool refused = engine == Engine::PostgreSQL && serverRefuses;
    try {
        check();
        EXPECT_FALSE(refused) << "answered";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(refused && e.message().contains(QString::fromLatin1(serverRefuses))) << e.message().toStdString();
    }
}

TEST_P(StatementsTest, OracleStatementsGiveOracleResults) {
    const ValueCase cases[] = {
        {"schema tables, aliases and a join",
         "SELECT p.descricao FROM korva_pcp.lote l JOIN korva_ven.produto p ON p.id = l.id_produto "
         "WHERE l.id = :id",
         {{QStringLiteral("ID"), ftFloat, 1.0}}, Variant(QStringLiteral("Picanha"))},
        {"DUAL", "SELECT 1 + 1 FROM dual", {}, Variant(2.0)},
        {"USER", "SELECT USER FROM dual", {}, Variant(QStringLiteral("OPERADOR"))},
        {"package function without parentheses", "SELECT korva.pkg_korva.get_empresa EMPRESA FROM dual", {},
         Variant(7.0)},
        {"package function with parentheses, any letter case",
         "select KORVA.PKG_KORVA.Get_Empresa() from dual", {}, Variant(7.0)},
        {"package function with a parameter", "select korva.pkg_erro.mensagem_erro(:1) mensagem from dual",
         {{QStringLiteral("1"), ftString, QStringLiteral("ORA-1")}}, Variant(QStringLiteral("traduzido: ORA-1"))},
        {"'' is Null", "SELECT COUNT(*) FROM dual WHERE '' IS NULL", {}, Variant(1.0)},
        {"an empty text parameter is Null", "SELECT COUNT(*) FROM dual WHERE :p IS NULL",
         {{QStringLiteral("p"), ftString, QString()}}, Variant(1.0)},
        {"|| passes over Null", "SELECT 'a' || NULL || 'b' FROM dual", {}, Variant(QStringLiteral("ab"))},
        {"LIKE tells case apart", "select count(*) from korva.korva_session where name like '*BDE*%'", {},
         Variant(1.0)},
        {"trunc(sysdate)+0.99999 takes today's rows",
         "SELECT COUNT(*) FROM korva_pcp.lote WHERE data_criacao BETWEEN trunc(SYSDATE) AND trunc(SYSDATE)+0.99999",
         {}, Variant(1.0)},
        {"date - date on DATE columns", "SELECT data_criacao - data_anterior FROM korva_pcp.lote WHERE id = 1",
         {}, Variant(kAlmostMidnight + 0.5)},
        {"integer division is exact", "SELECT 7 / 2 FROM dual", {}, Variant(3.5)},
        {"|| binds looser than *", "SELECT 'P:' || peso * 1000 FROM korva_pcp.lote WHERE id = 1", {},
         Variant(QStringLiteral("P:12500"))},
        {"a text bound against a computed number converts to a number",
         "SELECT COUNT(*) FROM korva_pcp.lote WHERE nvl(peso, 0) = :p", {{QStringLiteral("p"), ftString, QStringLiteral("12.5")}},
         Variant(1.0)},
        {"a text bound against a number column", "SELECT COUNT(*) FROM korva_pcp.lote WHERE id = :p",
         {{QStringLiteral("p"), ftString, QStringLiteral("2")}}, Variant(1.0)},
        {"a text bound against a date converts to a date",
         "SELECT COUNT(*) FROM dual WHERE trunc(SYSDATE) = :p",
         {{QStringLiteral("p"), ftString, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))}}, Variant(1.0)},
        {"a text bound against a function of a date column converts to a date",
         "SELECT COUNT(*) FROM korva_pcp.lote WHERE trunc(data_criacao) = :p",
         {{QStringLiteral("p"), ftString, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))}}, Variant(1.0)},
        {"a text bound against a date column converts to a date",
         "SELECT COUNT(*) FROM korva_pcp.lote WHERE data_anterior = :p OR :p <= data_criacao AND nome = 'hoje'",
         {{QStringLiteral("p"), ftString, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))}},
         Variant(1.0)},
        {"a text bound against a date column in BETWEEN",
         "SELECT COUNT(*) FROM korva_pcp.lote WHERE data_criacao BETWEEN :a AND :b",
         {{QStringLiteral("a"), ftString, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))},
          {QStringLiteral("b"), ftDateTime, DateTime(DateTime::now().wholeDays().days() + 1)}},
         Variant(1.0)},
        {"a text bound against a function of a date column in a subquery",
         "SELECT COUNT(*) FROM (SELECT id FROM korva_pcp.lote WHERE trunc(data_criacao) = :p)",
         {{QStringLiteral("p"), ftString, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))}}, Variant(1.0)},
        {"an outer join with (+)",
         "SELECT COUNT(p.descricao) || '/' || COUNT(*) FROM korva_pcp.lote l, korva_ven.produto p WHERE p.id(+) = l.id_produto",
         {}, Variant(QStringLiteral("2/3"))},
        {"ROWNUM", "SELECT COUNT(*) FROM (SELECT id FROM korva_pcp.lote WHERE rownum <= 2)", {}, Variant(2.0)},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        expectCase(GetParam(), c.serverRefuses, [&] {
            const Variant got = testdb::scalar(*db, QString::fromLatin1(c.sql), c.params);
            if (c.expected.kind() == Variant::Kind::Float) {
                EXPECT_NEAR(got.toNumber(), c.expected.toNumber(), 1e-9);
            } else {
                EXPECT_EQ(got, c.expected);
            }
        });
    }
}

TEST_P(StatementsTest, DeleteWithoutFromAndRowsAffected) {
    EXPECT_EQ(db->execute(QStringLiteral("DELETE korva_pcp.lote WHERE id_produto = 1")).rowsAffected, 2);
    EXPECT_EQ(db->execute(QStringLiteral("UPDATE korva_pcp.lote SET nome = 'x'")).rowsAffected, 1);
    EXPECT_EQ(testdb::scalar(*db, QStringLiteral("SELECT COUNT(*) FROM korva_pcp.lote")), Variant(1.0));
}

TEST_P(EmbeddedStatementsTest, SysdateIsOneValuePerStatementToTheSecond) {
    const double before = DateTime::now().days();
    const ResultSet r = db->execute(QStringLiteral("SELECT SYSDATE a, SYSDATE b, SYSDATE - 1 c FROM dual"));
    const double after = DateTime::now().days();
    ASSERT_EQ(r.rows.size(), 1u);
    const double a = r.rows[0][0].toNumber();
    EXPECT_EQ(a, r.rows[0][1].toNumber());
    EXPECT_NEAR(r.rows[0][2].toNumber(), a - 1, 1e-9);
    const double seconds = a * 86400.0;
    EXPECT_NEAR(seconds, std::round(seconds), 1e-3);
    EXPECT_GE(a, before - 1.0 / 86400.0);
    EXPECT_LE(a, after);
}

TEST_P(StatementsTest, Sequences) {
    EXPECT_EQ(testdb::scalar(*db, QStringLiteral("SELECT korva_pcp.sq_teste.NEXTVAL SEQUENCIAL FROM DUAL")),
              Variant(10.0));
    EXPECT_EQ(db->nextValue(QStringLiteral("KORVA_PCP.SQ_TESTE")), 11);
    EXPECT_THROW(db->execute(QStringLiteral("SELECT korva_pcp.sq_nenhuma.NEXTVAL FROM DUAL")), DatabaseError);
    EXPECT_THROW(db->createSequence(QStringLiteral("korva_pcp.SQ_TESTE")), DatabaseError);
    db->execute(QStringLiteral("CREATE SEQUENCE korva_pcp.sq_criada START WITH 5 NOCACHE"));
    EXPECT_TRUE(db->hasSequence(QStringLiteral("korva_pcp.sq_criada")));
    EXPECT_EQ(db->nextValue(QStringLiteral("korva_pcp.sq_criada")), 5);
}

// A sequence named without its schema is found in any schema; a missing one is Oracle's error.
TEST_P(EmbeddedStatementsTest, SequencesByNameAlone) {
    EXPECT_EQ(testdb::scalar(*db, QStringLiteral("select sq_teste.nextval from dual")), Variant(10.0));
    try {
        db->execute(QStringLiteral("SELECT korva_pcp.sq_nenhuma.NEXTVAL FROM DUAL"));
        FAIL() << "a missing sequence must fail";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ORA-02289: sequence does not exist"));
    }
}

TEST_P(StatementsTest, ColumnNames) {
    const ResultSet r = db->execute(QStringLiteral(
        "SELECT nome, nome \"Nome\", id x1, peso x1, data_criacao X1, nome x2, SYSDATE \"Data\" "
        "FROM korva_pcp.lote WHERE id = 1"));
    QStringList names;
    for (const ColumnInfo& c : r.columns) names << c.name;
    // Field names are matched without regard to case, so a quoted twin is renamed too.
    EXPECT_EQ(names, (QStringList{"NOME", "Nome_1", "X1", "X1_1", "X1_2", "X2", "Data"}));
}

TEST_P(EmbeddedStatementsTest, ColumnTypesFromDeclaredTypes) {
    db->execute(QStringLiteral(
        "CREATE TABLE korva.tipos (n9 NUMBER(9), n90 NUMBER(9,0), n10 NUMBER(10), n NUMBER, n52 NUMBER(5,2), "
        "i INTEGER, si SMALLINT, f FLOAT, r REAL, d DOUBLE, dc DECIMAL(12,4), nm NUMERIC(8,2), "
        "dt DATE, ts TIMESTAMP, dto DATEONLY, v2 VARCHAR2(30), v VARCHAR(12), c CHAR(3), nv NVARCHAR2(7), "
        "cl CLOB, lg LONG, tx TEXT, bl BLOB, rw RAW(16), lr LONG RAW)"));
    db->execute(QStringLiteral(
        "INSERT INTO korva.tipos (n9, n52, dt, dto, v2, bl) VALUES (5, 1.25, 45000.75, 45000.75, 'abc', :b)"),
        {{QStringLiteral("b"), ftBlob, QString::fromLatin1("\x01\xff", 2)}});
    const ResultSet r = db->execute(QStringLiteral("SELECT * FROM korva.tipos"));
    const std::vector<std::pair<FieldType, int>> expected = {
        {ftInteger, 0}, {ftInteger, 0}, {ftFloat, 0},    {ftFloat, 0},    {ftFloat, 0},   {ftInteger, 0},
        {ftInteger, 0}, {ftFloat, 0},   {ftFloat, 0},    {ftFloat, 0},    {ftBCD, 4},     {ftBCD, 2},
        {ftDateTime, 0}, {ftDateTime, 0}, {ftDate, 0},   {ftString, 30},  {ftString, 12}, {ftString, 3},
        {ftString, 7},  {ftMemo, 0},    {ftMemo, 0},     {ftMemo, 0},     {ftBlob, 0},    {ftBlob, 0},
        {ftBlob, 0},
    };
    ASSERT_EQ(r.columns.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(r.columns[i].name.toStdString());
        EXPECT_EQ(r.columns[i].type, expected[i].first);
        EXPECT_EQ(r.columns[i].size, expected[i].second);
    }
    const std::vector<Variant>& row = r.rows.at(0);
    EXPECT_EQ(row[0], Variant(qint64(5)));
    EXPECT_EQ(row[4], Variant(1.25));
    EXPECT_EQ(row[12], Variant(DateTime(45000.75)));
    EXPECT_EQ(row[14], Variant(DateTime(45000.0)));
    EXPECT_EQ(row[15], Variant(QStringLiteral("abc")));
    EXPECT_EQ(row[22], Variant(QString::fromLatin1("\x01\xff", 2)));
    EXPECT_TRUE(row[1].isNull());
}

TEST_P(EmbeddedStatementsTest, ColumnTypesOfExpressions) {
    db->registerFunction(QStringLiteral("korva.hoje"),
                         [this](Connection&, const RoutineArgs&) { return Variant(today); });
    const ResultSet r = db->execute(QStringLiteral(
        "SELECT 1 n, 2.5 f, 'abc' t, NULL z, korva.hoje h, id + 0 soma, nome FROM korva_pcp.lote WHERE id = 1"));
    const std::vector<FieldType> expected = {ftFloat, ftFloat, ftString, ftString, ftDateTime, ftFloat, ftString};
    ASSERT_EQ(r.columns.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(r.columns[i].type, expected[i]) << i;
    EXPECT_EQ(r.rows[0][0], Variant(1.0));
    EXPECT_EQ(r.rows[0][4], Variant(today));
    EXPECT_EQ(r.columns[2].size, 3);
}

// Oracle's type of an expression comes from the expression, with rows or without.
TEST_P(StatementsTest, ExpressionTypesAreOraclesWithAndWithoutRows) {
    struct TypeCase {
        const char* select;
        FieldType type;
        int size;
        const char* serverRefuses = nullptr;
    };
    const TypeCase cases[] = {
        {"trunc(data_criacao)", ftDateTime, 0},
        {"data_criacao + 30", ftDateTime, 0},
        {"30 + data_criacao", ftDateTime, 0},
        {"data_criacao - 1", ftDateTime, 0},
        {"data_criacao - data_anterior", ftFloat, 0},
        {"nvl(data_anterior, SYSDATE)", ftDateTime, 0},
        {"max(data_criacao)", ftDateTime, 0},
        {"SYSDATE + 1", ftDateTime, 0},
        {"greatest(data_criacao, data_anterior) g", ftDateTime, 0},
        {"decode(id, 1, data_criacao, NULL)", ftDateTime, 0},
        {"CASE WHEN id = 1 THEN data_criacao END", ftDateTime, 0},
        {"(SELECT max(data_criacao) FROM korva_pcp.lote)", ftDateTime, 0},
        {"add_months(data_criacao, 1)", ftDateTime, 0},
        {"to_char(data_criacao)", ftString, 0},
        {"rpad(' ', 2) conector", ftString, 2},
        {"rpad(' ', 30) campo", ftString, 30},
        {"'abc'", ftString, 3},
        {"'P:' || peso * 1000", ftString, 0},
        {"peso * 1000", ftFloat, 0},
        {"count(*)", ftFloat, 0},
        {"max(id)", ftFloat, 0},
        {"nvl(id, 0)", ftFloat, 0},
        {"nvl(nome, 'x')", ftString, 30},
        {"id", ftInteger, 0},
        {"nome", ftString, 30},
    };
    for (const TypeCase& c : cases) {
        for (const char* where : {"id = 1", "1 = 0"}) {
            const QString sql = QStringLiteral("SELECT %1 FROM korva_pcp.lote WHERE %2").arg(QLatin1String(c.select), QLatin1String(where));
            SCOPED_TRACE(sql.toStdString());
            expectCase(GetParam(), c.serverRefuses, [&] {
                const ResultSet r = db->execute(sql);
                ASSERT_EQ(r.columns.size(), 1u);
                EXPECT_EQ(r.columns[0].type, c.type);
                if (c.size > 0) {
                    EXPECT_EQ(r.columns[0].size, c.size);
                }
            });
        }
    }
    const ResultSet inner = db->execute(QStringLiteral(
        "SELECT d, to_char(d) t, 'em ' || d e FROM (SELECT trunc(data_criacao) d FROM korva_pcp.lote WHERE id = 1)"));
    EXPECT_EQ(inner.columns[0].type, ftDateTime);
    EXPECT_EQ(inner.rows[0][0], Variant(today));
    const QString day = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(inner.rows[0][1].toText(), day);
}

TEST_P(EmbeddedStatementsTest, ADateConcatenatedReadsInTheDateModel) {
    const ResultSet r = db->execute(QStringLiteral(
        "SELECT 'em ' || d e FROM (SELECT trunc(data_criacao) d FROM korva_pcp.lote WHERE id = 1)"));
    EXPECT_EQ(r.rows.at(0).at(0), Variant(QStringLiteral("em ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
}

TEST_P(EmbeddedStatementsTest, MonthAndDayNamesFollowTheSessionsLanguage) {
    const QString sql = QStringLiteral(
        "SELECT TO_CHAR(TO_DATE(:d, 'DD/MON/YYYY'), 'FMDay, Month') FROM dual");
    const std::tuple<int, const char*, const char*> cases[] = {
        {1, "05/MAR/2024", "Terça-feira, Março"},
        {2, "05/mar/2024", "Martes, Marzo"},
        {3, "05/Mar/2024", "Tuesday, March"},
        {9, "05/MAR/2024", "Terça-feira, Março"},
    };
    for (const auto& [language, text, expected] : cases) {
        db->setDateLanguage(language);
        EXPECT_EQ(testdb::scalar(*db, sql, {{QStringLiteral("d"), ftString, QString::fromLatin1(text)}}),
                  Variant(QString::fromUtf8(expected)))
            << language;
    }
}

// Each statement fails with exactly its error text.
void expectErrors(Connection& db, std::span<const std::pair<const char*, const char*>> cases) {
    for (const auto& [sql, message] : cases) {
        SCOPED_TRACE(sql);
        try {
            db.execute(QString::fromLatin1(sql));
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(message));
        }
    }
}

TEST_P(StatementsTest, ConversionAndArithmeticErrorsAreOracles) {
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT peso / 0 FROM korva_pcp.lote", "ORA-01476: divisor is equal to zero"},
        {"SELECT COUNT(*) FROM korva_pcp.lote WHERE nvl(peso, 0) = 'abc'", "ORA-01722: invalid number"},
    };
    expectErrors(*db, cases);
}

TEST_P(EmbeddedStatementsTest, ErrorsCarryTheEnginesText) {
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT * FROM korva_pcp.nao_existe", "no such table: korva_pcp__nao_existe"},
        {"SELECT 1 FROM dual; DELETE FROM dual", "ORA-00933: SQL command not properly ended"},
        {"SELECT :a FROM dual", "ORA-01008: not all variables bound"},
        {"SELECT korva.desconhecida(1) FROM dual", "ORA-00904: \"KORVA.DESCONHECIDA\": invalid identifier"},
        {"SELECT id FROM korva_pcp.lote WHERE \"NAOEXISTE\" <> 'x'", "ORA-00904: \"NAOEXISTE\": invalid identifier"},
        {"SELECT nome FROM korva_pcp.lote ORDER BY \"DESCRICA\"", "ORA-00904: \"DESCRICA\": invalid identifier"},
        {"ALTER SESSION SET COMMIT_WAIT = SOMETIMES",
         "ORA-02097: parameter cannot be modified because specified value is invalid"},
        {"ALTER SESSION SET NLS_DATE_FORMAT = 'DD/MM/YYYY'", "ORA-02248: invalid option for ALTER SESSION"},
    };
    expectErrors(*db, cases);
    EXPECT_EQ(testdb::scalar(*db, QStringLiteral("SELECT COUNT(*) FROM dual")), Variant(1.0));
}

// Commits that do not wait for the disk still commit: the rows are there for another session.
TEST(CommitWait, CommitsWithoutWaitingStillCommit) {
    QTemporaryDir dir;
    auto db = testdb::openSample(dir.filePath(QStringLiteral("sample.db")));
    for (const char* wait : {"NOWAIT", "'WAIT'", "FORCE_WAIT", "'NOWAIT'"}) {
        db->execute(QStringLiteral("ALTER SESSION SET COMMIT_WAIT = ") + QString::fromLatin1(wait));
        db->execute(QStringLiteral("INSERT INTO korva_ven.produto (id, descricao) VALUES (:id, 'x')"),
                    {{QStringLiteral("id"), ftFloat, Variant(100.0 + std::strlen(wait))}});
    }
    auto other = Connection::open(db->path());
    other->registerSchema(QStringLiteral("korva_ven"));
    EXPECT_EQ(testdb::scalar(*other, QStringLiteral("SELECT COUNT(*) FROM korva_ven.produto WHERE id >= 100")),
              Variant(4.0));
}

TEST_P(EmbeddedStatementsTest, RoutineErrorsReachTheCallerUnchanged) {
    db->registerFunction(QStringLiteral("korva.falha"), [](Connection&, const RoutineArgs&) -> Variant {
        throw SilentAbort();
    });
    EXPECT_THROW(db->execute(QStringLiteral("SELECT korva.falha FROM dual")), SilentAbort);
}

TEST_P(EmbeddedStatementsTest, RoutinesRunStatementsOnTheirConnection) {
    db->registerFunction(QStringLiteral("korva.conta_lotes"), [](Connection& c, const RoutineArgs&) {
        return testdb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM korva_pcp.lote"));
    });
    EXPECT_EQ(testdb::scalar(*db, QStringLiteral("SELECT korva.conta_lotes FROM dual")), Variant(3.0));
}

TEST_P(EmbeddedStatementsTest, TypedBindings) {
    db->execute(QStringLiteral("CREATE TABLE korva.valores (v)"));
    const std::pair<BindValue, const char*> cases[] = {
        {{QStringLiteral("v"), ftString, 12}, "text"},
        {{QStringLiteral("v"), ftInteger, QStringLiteral("12")}, "integer"},
        {{QStringLiteral("v"), ftFloat, QStringLiteral("2,5")}, "real"},
        {{QStringLiteral("v"), ftDate, DateTime(45000.75)}, "real"},
        {{QStringLiteral("v"), ftDateTime, DateTime(45000.75)}, "real"},
        {{QStringLiteral("v"), ftUnknown, qint64(3)}, "integer"},
        {{QStringLiteral("v"), ftString, Variant::null()}, "null"},
        {{QStringLiteral("v"), ftFloat, Variant()}, "null"},
    };
    for (const auto& [param, type] : cases) {
        SCOPED_TRACE(type);
        EXPECT_EQ(testdb::scalar(*db, QStringLiteral("SELECT typeof(:v) FROM dual"), {param}),
                  Variant(QString::fromLatin1(type)));
    }
    EXPECT_EQ(testdb::scalar(*db, QStringLiteral("SELECT :v FROM dual"),
                             {{QStringLiteral("V"), ftDate, DateTime(45000.75)}}),
              Variant(45000.0));
}

}  // namespace

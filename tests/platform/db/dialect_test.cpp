/*
 * Checks the translator that turns Oracle statements into text SQLite can run. The first tests
 * compare its output alone: rewritten SQL, numbered parameters, statement kind, the steps of a
 * BEGIN block, and the errors for what it refuses. The last group registers the Oracle functions
 * on a SQLite database, translates a statement and runs it, so results are compared instead of
 * text. Both belong together, because the rewritten text calls functions such as oracle_concat and
 * oracle_div that exist only after that registration.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QSet>
#include <optional>

#include "platform/db/dialect.h"
#include "platform/db/errors.h"
#include "platform/db/oraclefunctions.h"
#include "samplecatalog.h"

namespace platform::db::dialect {
namespace {

// GoogleTest prints a std::string as readable text when a comparison fails, and it compares
// directly with the literals in the tables.
std::string str(const QString& s) { return s.toStdString(); }

Catalog catalog() { return sampleCatalog(); }

// One statement with the exact result of its translation. Kind defaults to a query, so the other
// kinds are spelled out in their rows.
struct RewriteCase {
    const char* oracle;
    // Compared character for character, so blanks, line breaks and comments of the original have
    // to survive around the rewritten parts.
    const char* sqlite;
    // Names in upper case, in order of first appearance; the entry at position n is bound as ?n +
    // 1. In the first case :Id and :ID share ?1, and the parameter called 1 becomes ?3 because two
    // names came before it.
    QStringList parameters;
    StatementKind kind = StatementKind::Select;
};

class Rewrite : public testing::TestWithParam<RewriteCase> {};

TEST_P(Rewrite, GivesSqliteTextParametersAndKind) {
    const RewriteCase& c = GetParam();
    const Translation t = translate(QString::fromUtf8(c.oracle), catalog());
    EXPECT_EQ(str(t.sql), c.sqlite);
    EXPECT_EQ(t.parameters, c.parameters);
    EXPECT_EQ(t.kind, c.kind);
}

// Some forms need more than renaming. An outer-joined table must follow the table it depends on,
// so from tb b, ta a with b.id(+) comes out with ta first. SQLite puts Nulls first in ascending
// order, so each sort key without its own choice gets one: NULLS LAST, or NULLS FIRST after desc.
// A limit of rownum < 3 becomes LIMIT 2, the most rows that satisfy it. Two uses of s.nextval pass
// the count 2, so both calls for a row can give one number.
INSTANTIATE_TEST_SUITE_P(Statements, Rewrite, testing::Values(
    // parameters: numbered by distinct name, letter case ignored; "::" is a literal colon
    RewriteCase{"select * from dual where a = :Id and b = :ID and c = :nome_2 or d = :1 and e = :id",
                "select * from dual where a = ?1 and b = ?1 and c = ?2 or d = ?3 and e = ?1",
                {"ID", "NOME_2", "1"}},
    RewriteCase{"SELECT a FROM t WHERE b = '10:00' AND c = 1::2", "SELECT a FROM t WHERE b = '10:00' AND c = 1:2", {}},
    // literals and comments stay as written
    RewriteCase{"SELECT /* Clausula WHERE */ TO_CHAR(x, '990.00', 'NLS_NUMERIC_CHARACTERS='',.''') a, ':x' b -- :y\nFROM dual",
                "SELECT /* Clausula WHERE */ TO_CHAR(x, '990.00', 'NLS_NUMERIC_CHARACTERS='',.''') a, ':x' b -- :y\nFROM dual", {}},
    // schema tables, aliases, joins, three-part column names; other dotted names stay
    RewriteCase{"select B.RESOLUCAO_IMPRESSORA_ZEBRA\nfrom korva_pcp.parametro_balanca b\njoin KORVA_FIS.Empresa e on e.codigo_empresa = b.codigo_empresa\nwhere b.estacao = :estacao",
                "select B.RESOLUCAO_IMPRESSORA_ZEBRA\nfrom korva_pcp__parametro_balanca b\njoin korva_fis__empresa e on e.codigo_empresa = b.codigo_empresa\nwhere b.estacao = ?1",
                {"ESTACAO"}},
    RewriteCase{"select korva_pcp.lote_entrada.peso, x.y.z from korva_pcp.lote_entrada, main.dual",
                "select korva_pcp__lote_entrada.peso, x.y.z from korva_pcp__lote_entrada, main.dual", {}},
    RewriteCase{" INSERT INTO /*PRG #8214*/ korva_pcp.lote_entrada (id_lote_entrada, data_producao) VALUES (:id_lote_entrada, trunc(:data_producao))",
                " INSERT INTO /*PRG #8214*/ korva_pcp__lote_entrada (id_lote_entrada, data_producao) VALUES (?1, trunc(?2))",
                {"ID_LOTE_ENTRADA", "DATA_PRODUCAO"}, StatementKind::Dml},
    RewriteCase{" update /*PRG #8214*/ korva_pcp.lote_entrada \n    set segunda_via = 1 \n  where numero_caixa = :numero_caixa ",
                " update /*PRG #8214*/ korva_pcp__lote_entrada \n    set segunda_via = 1 \n  where numero_caixa = ?1 ",
                {"NUMERO_CAIXA"}, StatementKind::Dml},
    // DELETE without FROM
    RewriteCase{"delete korva.korva_session where name like '*BDE*%'",
                "delete FROM korva__korva_session where name like '*BDE*%'", {}, StatementKind::Dml},
    RewriteCase{"delete from korva.clausula_in  ", "delete from korva__clausula_in  ", {}, StatementKind::Dml},
    // SYSDATE and USER are values the connection binds; SYSDATE reads as a date
    RewriteCase{"SELECT SYSDATE \"Data\" FROM DUAL", "SELECT oracle_date(?1) \"Data\" FROM DUAL", {"__SYSDATE"}},
    RewriteCase{"insert into korva_pcp.pre_etiqueta (u, d, e) values (user, sysdate, :seq)",
                "insert into korva_pcp__pre_etiqueta (u, d, e) values (?1, oracle_date(?2), ?3)",
                {"__USER", "__SYSDATE", "SEQ"}, StatementKind::Dml},
    RewriteCase{"SELECT TRIM(USER), t.user, trunc(sysdate)+0.99999 FROM t",
                "SELECT TRIM(?1), t.user, oracle_add(trunc(oracle_date(?2)), 0.99999) FROM t", {"__USER", "__SYSDATE"}},
    // sequences
    RewriteCase{"SELECT korva_pcp.SQ_PRE_ETIQUETA.NEXTVAL SEQUENCIAL FROM DUAL",
                "SELECT oracle_nextval('korva_pcp.sq_pre_etiqueta') SEQUENCIAL FROM DUAL", {}},
    RewriteCase{"select sq_x.nextval from dual", "select oracle_nextval('sq_x') from dual", {}},
    // package functions, with and without parentheses
    RewriteCase{"SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT from DUAL",
                "SELECT NVL(korva__pkg_korva__get_no_insert(),0) NO_INSERT from DUAL", {}},
    RewriteCase{"SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.Get_Empresa",
                "SELECT LOGOTIPO FROM korva_fis__empresa\n WHERE CODIGO_EMPRESA = korva__pkg_korva__get_empresa()", {}},
    RewriteCase{" select korva_pcp.sequence_alphanumerico(:p_sequencia,7) sequencia from dual ",
                " select korva_pcp__sequence_alphanumerico(?1,7) sequencia from dual ", {"P_SEQUENCIA"}},
    // Oracle's empty text is Null
    RewriteCase{"select nvl(x, '') from t where y = '' or z = 'it''s'",
                "select nvl(x, NULL) from t where y = NULL or z = 'it''s'", {}},
    // || with function calls, groups, signs and CASE
    RewriteCase{"select a || b || c from t", "select oracle_concat(a, b, c) from t", {}},
    RewriteCase{"select 'x' || nvl(p.a, 'y') || (b + 1) || - c from t p",
                "select oracle_concat('x', nvl(p.a, 'y'), (oracle_add(b, 1)), - c) from t p", {}},
    // || binds like + and - (left to right), looser than * and /
    RewriteCase{"select x + a || b, upper(a || 'b') || c from t",
                "select oracle_concat(x + a, b), oracle_concat(upper(oracle_concat(a, 'b')), c) from t", {}},
    RewriteCase{"select 'a' || 2*3, 'P:' || peso * 1000 g, a || b - 1 from dual",
                "select oracle_concat('a', 2*3), oracle_concat('P:', oracle_mul(peso, 1000)) g, oracle_concat(a, b) - 1 from dual", {}},
    RewriteCase{"select case when a = 1 then 'x' end || korva_pcp.sequence_alphanumerico(:p, 7) from t",
                "select oracle_concat(case when a = 1 then 'x' end, korva_pcp__sequence_alphanumerico(?1, 7)) from t",
                {"P"}},
    // Oracle divides exactly and sorts Nulls last
    RewriteCase{"select (q * nvl(t,0))/100, a / - b * c from t",
                "select oracle_div((oracle_mul(q, nvl(t,0))), 100), oracle_mul(oracle_div(a, - b), c) from t", {}},
    // a text compared with a computed value converts to its type; columns convert by their affinity
    RewriteCase{"select 1 from t where nvl(x, 0) = :p and y = :q and :q <> x + 1 and 'a' < 'b' and 5 >= '4'",
                "select 1 from t where oracle_compare(nvl(x, 0), ?1) = 0 and y = ?2 and oracle_compare_number(?2, oracle_add(x, 1)) <> 0 "
                "and 'a' < 'b' and oracle_compare(5, '4') >= 0", {"P", "Q"}},
    // every NEXTVAL of one sequence in a row is one value
    RewriteCase{"select s.nextval, s.nextval, t.nextval from dual",
                "select oracle_nextval('s', 2), oracle_nextval('s', 2), oracle_nextval('t') from dual", {}},
    // Oracle's own forms
    RewriteCase{"select a from t minus select a from u", "select a from t EXCEPT select a from u", {}},
    RewriteCase{"select trim(leading '0' from a), trim(trailing from b), trim('x' from c), trim(both 'y' from d) from t",
                "select ltrim(a, '0'), rtrim(b), trim(c, 'x'), trim(d, 'y') from t", {}},
    RewriteCase{"select a from t where b = 1 and rownum <= 5", "select a from t WHERE b = 1 LIMIT 5", {}},
    RewriteCase{"select a from t where rownum < 3", "select a from t LIMIT 2", {}},
    // the blanks before a set operator stay after a rewritten query
    RewriteCase{"select a.x from ta a, tb b where a.id = b.id(+) and a.k = 1\nunion all select 1 from dual",
                "select a.x from ta a LEFT JOIN tb b ON a.id = b.id WHERE a.k = 1\nunion all select 1 from dual", {}},
    RewriteCase{"select a from (select a from t where rownum = 1)", "select a from (select a from t LIMIT 1)", {}},
    // outer joins written with (+): one LEFT JOIN per outer table, after the tables it reads
    RewriteCase{"select a.x, b.y from ta a, tb b where a.id = b.id(+) and b.k(+) = 1 and a.z = 2",
                "select a.x, b.y from ta a LEFT JOIN tb b ON a.id = b.id AND b.k = 1 WHERE a.z = 2", {}},
    RewriteCase{"select * from korva_pcp.lote l, korva_ven.produto p, tc c where p.id (+) = l.id_produto and c.a(+) = p.a and c.b(+) = p.b",
                "select * from korva_pcp__lote l LEFT JOIN korva_ven__produto p ON p.id = l.id_produto LEFT JOIN tc c ON c.a = p.a AND c.b = p.b", {}},
    RewriteCase{"insert into t (x) select a.x from ta a, tb b where a.id = b.id(+)",
                "insert into t (x) select a.x from ta a LEFT JOIN tb b ON a.id = b.id", {}, StatementKind::Dml},
    RewriteCase{"select 1 from tb b, ta a where b.id(+) = a.id order by 1",
                "select 1 from ta a LEFT JOIN tb b ON b.id = a.id order by 1 NULLS LAST", {}},
    RewriteCase{"select a from t order by a, b desc, c nulls first, 1",
                "select a from t order by a NULLS LAST, b desc NULLS FIRST, c nulls first, 1 NULLS LAST", {}},
    RewriteCase{"SELECT * FROM (\nselect x from t order by x\n)\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"DESCRICAO\"",
                "SELECT * FROM (\nselect x from t order by x NULLS LAST\n)\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"DESCRICAO\" NULLS LAST", {}},
    // kinds
    RewriteCase{"WITH x AS (select 1 from dual) select * from x", "WITH x AS (select 1 from dual) select * from x", {}},
    RewriteCase{"(select 1 from dual)", "(select 1 from dual)", {}},
    RewriteCase{"create table korva.t (a number)", "create table korva__t (a number)", {}, StatementKind::Ddl},
    RewriteCase{"COMMIT", "COMMIT", {}, StatementKind::Transaction}));

// Letter case is kept and the outer quotes are removed. A doubled quote inside a name stands for a
// single one, so the third name is x"y.
TEST(Translate, ReportsQuotedIdentifiers) {
    const Translation t = translate("select a \"Data\", b \"PESO\", \"x\"\"y\" from dual", catalog());
    EXPECT_EQ(t.quotedIdentifiers, (QSet<QString>{"Data", "PESO", "x\"y"}));
}

// SQLite would read the part before a dot as a database name, so schema and table are joined into
// one. Lower case gives the different spellings of a table the same result.
TEST(Translate, EngineNameIsLowerCaseWithDoubleUnderscores) {
    EXPECT_EQ(engineName("Korva_PCP.Lote_Entrada"), "korva_pcp__lote_entrada");
}

// What one statement of a block should turn into. Fields that a kind does not use are empty
// strings.
struct Step {
    BlockStep::Kind kind;
    // The routine to call or the package variable to set, in the letter case of the source and
    // with its dots; it is not turned into an engine name.
    const char* target;
    // For a call or an assignment, a SELECT whose columns are the arguments or the new value, and
    // empty for a call without arguments. For a Sql step, the statement itself.
    const char* sql;
};

struct BlockCase {
    const char* oracle;
    std::vector<Step> steps;
    // Numbered across the whole block and not per step, so one list of values serves all its
    // steps.
    QStringList parameters;
};

class Block : public testing::TestWithParam<BlockCase> {};

TEST_P(Block, SplitsIntoSteps) {
    const BlockCase& c = GetParam();
    const Translation t = translate(c.oracle, catalog());
    EXPECT_EQ(t.kind, StatementKind::Block);
    // Stops the test on a different number of steps, since the loop below indexes both lists with
    // the same counter.
    ASSERT_EQ(t.steps.size(), c.steps.size());
    for (size_t i = 0; i < c.steps.size(); ++i) {
        EXPECT_EQ(t.steps[i].kind, c.steps[i].kind) << i;
        EXPECT_EQ(str(t.steps[i].target), c.steps[i].target) << i;
        EXPECT_EQ(str(t.steps[i].sql), c.steps[i].sql) << i;
    }
    EXPECT_EQ(t.parameters, c.parameters);
}

using K = BlockStep::Kind;

// The longest case shows most rules at once. A doubled colon is a literal one, so ::= assigns just
// like :=. The first parameter, :motivo, is ?1 and :id in a later step is ?2, although that step
// uses no other parameter. DELETE gains its FROM inside a block too. Commit, rollback and NULL
// become steps of their own without SQL. In the call of a.b.c, :id and :Id share ?1 and sysdate
// takes ?2, so the four arguments need two bound values.
INSTANTIATE_TEST_SUITE_P(Blocks, Block, testing::Values(
    BlockCase{"BEGIN KORVA.SET_NLS_PARAMETERS; END;", {{K::Call, "KORVA.SET_NLS_PARAMETERS", ""}}, {}},
    BlockCase{"BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;",
              {{K::Call, "KORVA.PKG_KORVA.SET_EMPRESA", "SELECT ?1"}}, {"EMPRESA"}},
    BlockCase{" begin \n   korva_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); \n end; ",
              {{K::Call, "korva_ven.pkg_layout_exp.setar_data_utilizacao", "SELECT ?1"}}, {"ID_LAYOUT_EXP"}},
    BlockCase{"begin a.b.c(:id, sysdate, 'x' || :Id, f(1, 2)); end;",
              {{K::Call, "a.b.c", "SELECT ?1, oracle_date(?2), oracle_concat('x', ?1), f(1, 2)"}}, {"ID", "__SYSDATE"}},
    BlockCase{"Begin     \n  commit; \nEnd;      ", {{K::Commit, "", ""}}, {}},
    BlockCase{"BEGIN korva_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 1;\n"
              " korva_pcp.pkg_lote_entrada.v_motivo_nao_impressao ::= :motivo;\n"
              " DELETE korva_pcp.lote_entrada WHERE id_lote_entrada = :id;\n"
              " korva_pcp.pkg_lote_entrada.v_cancelando_impressao := 0; NULL; rollback;\nEND;",
              {{K::Assign, "korva_pcp.pkg_lote_entrada.v_cancelando_impressao", "SELECT 1"},
               {K::Assign, "korva_pcp.pkg_lote_entrada.v_motivo_nao_impressao", "SELECT ?1"},
               {K::Sql, "", "DELETE FROM korva_pcp__lote_entrada WHERE id_lote_entrada = ?2"},
               {K::Assign, "korva_pcp.pkg_lote_entrada.v_cancelando_impressao", "SELECT 0"},
               {K::Null, "", ""},
               {K::Rollback, "", ""}},
              {"MOTIVO", "ID"}},
    BlockCase{"BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;",
              {{K::Call, "KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia", ""},
               {K::Sql, "", "DELETE FROM korva_fis__inconsistencia_contabilizacao"}},
              {}},
    BlockCase{"Begin\nUPDATE KORVA_PCP.ETIQUETA_INTERNA\nSET ID_LOTE_ENTRADA  = :id_lote_entrada\nWHERE ID_ETIQUETA_INTERNA = :ID_ETIQUETA_INTERNA;\nEND;",
              {{K::Sql, "", "UPDATE korva_pcp__etiqueta_interna\nSET ID_LOTE_ENTRADA  = ?1\nWHERE ID_ETIQUETA_INTERNA = ?2"}},
              {"ID_LOTE_ENTRADA", "ID_ETIQUETA_INTERNA"}}));

// A statement that must be rejected, because running it in a changed sense would be worse than an
// error.
struct RefusedCase {
    const char* oracle;
    const char* message;  // a part of the error's text
};

class Refused : public testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, RaisesDatabaseError) {
    try {
        // The result is not used; a return without an exception reaches FAIL. An exception that is
        // not a DatabaseError is not caught here and fails the test as well.
        translate(GetParam().oracle, catalog());
        FAIL() << "translated";
    } catch (const DatabaseError& e) {
        EXPECT_NE(str(e.message()).find(GetParam().message), std::string::npos) << str(e.message());
    }
}

INSTANTIATE_TEST_SUITE_P(Statements, Refused, testing::Values(
    RefusedCase{"BEGIN IF :x = 1 THEN NULL; END IF; END;", "Unsupported in the embedded database: IF"},
    RefusedCase{"BEGIN LOOP NULL; END LOOP; END;", "Unsupported in the embedded database: LOOP"},
    RefusedCase{"BEGIN FOR r IN (select 1 from dual) LOOP NULL; END LOOP; END;", "Unsupported in the embedded database: FOR"},
    RefusedCase{"BEGIN SELECT 1 INTO :x FROM dual; END;", "Unsupported in the embedded database: SELECT"},
    RefusedCase{"BEGIN a.b.c; EXCEPTION WHEN OTHERS THEN NULL; END;", "Unsupported in the embedded database: EXCEPTION"},
    RefusedCase{"DECLARE x NUMBER; BEGIN NULL; END;", "Unsupported in the embedded database: PL/SQL blocks with DECLARE"},
    RefusedCase{"BEGIN korva.no_such_routine(1); END;", "PLS-00201: identifier 'KORVA.NO_SUCH_ROUTINE' must be declared"},
    RefusedCase{"BEGIN a.b.c(:x)", "PLS-00103"},
    RefusedCase{"BEGIN a.b.c(p => 1); END;", "named arguments"},
    RefusedCase{"CREATE SEQUENCE sq_x INCREMENT BY 2", "INCREMENT BY other than 1"},
    RefusedCase{"select 'abc from dual", "ORA-01756"},
    RefusedCase{"  /* nothing */ ", "ORA-00900"},
    RefusedCase{"PRAGMA foreign_keys = ON", "ORA-00900"},
    RefusedCase{"ALTER SESSION SET COMMIT_WAIT NOWAIT", "this form of ALTER SESSION"},
    RefusedCase{"select 1 from a, b where a.x = b.x(+) or a.y = 1", "ORA-01719"},
    RefusedCase{"select 1 from a join c on c.x = a.x, b where a.x = b.x(+)", "ORA-25156"},
    RefusedCase{"select 1 from a, b where a.x(+) = b.x and b.y(+) = a.y", "ORA-01416"},
    RefusedCase{"select 1 from a, b, c where a.x(+) = b.x + c.x(+)", "ORA-01468"},
    RefusedCase{"select 1 from a, b where x(+) = b.x", "Unsupported in the embedded database: (+) on a column not qualified"},
    RefusedCase{"select a from t where rownum <= 5 order by a", "Unsupported in the embedded database: ROWNUM in a query with ORDER BY"},
    RefusedCase{"select a from t where rownum > 5", "Unsupported in the embedded database: ROWNUM other than"}));

TEST(Translate, SetRoleKeepsThePasswordAsWritten) {
    Translation t = translate("SET ROLE KORVA_USER IDENTIFIED BY ABC123XYZ", catalog());
    EXPECT_EQ(t.kind, StatementKind::SetRole);
    EXPECT_EQ(t.role, "KORVA_USER");
    EXPECT_EQ(t.password, "ABC123XYZ");
    // The quotes and the closing semicolon are not part of the password; the blank and the letter
    // case inside the quotes are.
    t = translate("set role korva_user identified by \"Se cret\";", catalog());
    EXPECT_EQ(t.password, "Se cret");
}

// Syntax errors tend to quote the word they stumbled on. Here that word may be the password: first
// WITH stands where BY belongs, then the text stands where the role name belongs.
TEST(Translate, SetRoleErrorsNeverShowThePassword) {
    for (const char* sql : {"SET ROLE KORVA_USER IDENTIFIED WITH SECRETPW", "SET ROLE (SECRETPW) IDENTIFIED BY x"}) {
        try {
            translate(sql, catalog());
            FAIL() << sql;
        } catch (const DatabaseError& e) {
            EXPECT_EQ(str(e.message()).find("SECRETPW"), std::string::npos) << str(e.message());
        }
    }
}

// Option and value are both given in upper case, whether the value is bare or quoted. The equals
// sign is required; the form without it is among the refused statements.
TEST(Translate, AlterSessionGivesOptionAndValue) {
    for (const char* sql : {"ALTER SESSION SET COMMIT_WAIT = NOWAIT", "alter session set commit_wait='nowait';"}) {
        const Translation t = translate(sql, catalog());
        EXPECT_EQ(t.kind, StatementKind::AlterSession) << sql;
        EXPECT_EQ(t.option, "COMMIT_WAIT") << sql;
        EXPECT_EQ(t.value, "NOWAIT") << sql;
    }
}

// The start is START WITH if given, else MINVALUE, else 1: minvalue 5 alone starts at 5, and with
// start with -3 it starts at -3. The name keeps the letter case of the source.
TEST(Translate, CreateSequenceGivesNameAndStart) {
    const struct {
        const char* sql;
        const char* name;
        qint64 start;
    } cases[] = {
        {"CREATE SEQUENCE korva_pcp.sq_lote_entrada START WITH 100 INCREMENT BY 1 NOCACHE NOCYCLE", "korva_pcp.sq_lote_entrada", 100},
        {"create sequence SQ_X", "SQ_X", 1},
        {"create sequence sq_x minvalue 5 maxvalue 999 cache 20", "sq_x", 5},
        {"create sequence sq_x minvalue 5 start with -3", "sq_x", -3},
    };
    for (const auto& c : cases) {
        const Translation t = translate(c.sql, catalog());
        EXPECT_EQ(t.kind, StatementKind::CreateSequence) << c.sql;
        EXPECT_EQ(str(t.sequence), c.name);
        EXPECT_EQ(t.startWith, c.start) << c.sql;
    }
}

// Translated statements run on SQLite with the results Oracle gives.
class OnSqlite : public testing::Test {
protected:
    // The functions are registered before any translated statement is prepared, as SQLite rejects
    // a call to an unknown function. The rows of t go in unsorted, with the Null in the middle, so
    // a missing sort would show.
    OnSqlite() {
        sqlite3_open(":memory:", &db_);
        registerOracleFunctions(db_);
        exec("CREATE TABLE dual (dummy TEXT); INSERT INTO dual VALUES ('X');"
             "CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (2), (NULL), (1);");
    }
    // SQLite refuses to close a connection that still has open statements, so rows() has to
    // finalize each one it prepares.
    ~OnSqlite() override { sqlite3_close(db_); }

    // ASSERT_EQ returns from the enclosing function, which is why this one returns nothing. It
    // ends just this call; the caller goes on.
    void exec(const char* sql) { ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK); }

    // The first column of every row, as text ("NULL" for Null); the parameter named P
    // is bound to 0.0.
    std::vector<std::string> rows(const char* oracle) {
        // Takes Oracle text, so the expected results below cover the translation and the
        // registered functions together.
        const Translation t = translate(oracle, catalog());
        sqlite3_stmt* stmt = nullptr;
        // Held in a variable so that the pointer passed to prepare stays valid during the call.
        const QByteArray sql = t.sql.toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.constData(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        // Translated names are in upper case, so :p is found as P. SQLite counts parameters from 1
        // and the list from 0. A parameter left unbound would be Null.
        if (t.parameters.contains("P")) sqlite3_bind_double(stmt, t.parameters.indexOf("P") + 1, 0.0);
        std::vector<std::string> out;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // SQLite returns a null pointer for Null, which must not reach the string's
            // constructor. The text is valid only until the next step, so it is copied at once.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            out.emplace_back(text ? text : "NULL");
        }
        sqlite3_finalize(stmt);
        return out;
    }

    sqlite3* db_ = nullptr;
};

TEST_F(OnSqlite, ConcatenationSkipsNullAndWritesNumbersAsOracle) {
    // The result is a, then 5, then .5, since Oracle writes 0.5 without the leading zero; a5.5 is
    // therefore two numbers side by side. The empty text and the Null add nothing.
    EXPECT_EQ(rows("SELECT 'a' || '' || 5 || 0.5 || NULL FROM dual"), std::vector<std::string>{"a5.5"});
    // With no operand left the result is Null and not an empty text.
    EXPECT_EQ(rows("SELECT '' || NULL FROM dual"), std::vector<std::string>{"NULL"});
}

TEST_F(OnSqlite, DivisionIsExact) {
    // SQLite alone would divide the two integers to 3.
    EXPECT_EQ(rows("SELECT 7/2, 7 / 2 * 2 FROM dual"), std::vector<std::string>{"3.5"});
}

// Values keep the digits Oracle's NUMBER keeps (40, or 39 when the first base-100 digit
// is below 10) from one operation to the next, and compare as numbers.
TEST_F(OnSqlite, DecimalsKeepOraclesDigitsBetweenOperations) {
    // For 10/3 the first base-100 digit is 3, so 39 digits remain, against 40 for 1/3. Adding the
    // stored thirds gives a last digit of 6, while 2/3 is rounded once and ends in 7; three thirds
    // therefore stay below 1. The pair 99999999999999999999 and 100000000000000000000 would be
    // equal as doubles and in the wrong order as text, so it passes only with a true decimal
    // comparison. Values such as 12345678901234567890 are beyond a 64-bit signed integer.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT TO_CHAR(1/3) FROM dual", ".3333333333333333333333333333333333333333"},
        {"SELECT TO_CHAR(2/3) FROM dual", ".6666666666666666666666666666666666666667"},
        {"SELECT TO_CHAR(10/3) FROM dual", "3.33333333333333333333333333333333333333"},
        {"SELECT TO_CHAR(-1/7) FROM dual", "-.1428571428571428571428571428571428571429"},
        {"SELECT TO_CHAR(100000/7) FROM dual", "14285.7142857142857142857142857142857143"},
        {"SELECT TO_CHAR(1/3 + 1/3) FROM dual", ".6666666666666666666666666666666666666666"},
        {"SELECT TO_CHAR(12345678901234567890 / 7) FROM dual", "1763668414462081127.14285714285714285714"},
        {"SELECT TO_CHAR(SUM(1/3)) FROM t", ".9999999999999999999999999999999999999999"},
        {"SELECT TO_CHAR(-(1/3)) FROM dual", "-.3333333333333333333333333333333333333333"},
        {"SELECT TO_CHAR(2 * -ROUND(1/3, 30)) FROM dual", "-.666666666666666666666666666666"},
        {"SELECT TO_CHAR(-12345678901234567891 + 1) FROM dual", "-12345678901234567890"},
        {"SELECT 'x' || 1/3 FROM dual", "x.3333333333333333333333333333333333333333"},
        {"SELECT TO_CHAR(1/3, 'FM0.00000000000000000000') FROM dual", "0.33333333333333333333"},
        {"SELECT TO_CHAR(2/3, '0.000000000000000000000') FROM dual", " 0.666666666666666666667"},
        {"SELECT TO_CHAR(-12345678901234567890 / 7, 'FM9999999999999999999.99') FROM dual", "-1763668414462081127.14"},
        {"SELECT CASE WHEN 1/3 > 0.333 AND 1/3 < 0.334 THEN 'yes' END FROM dual", "yes"},
        {"SELECT CASE WHEN 1/3 + 1/3 + 1/3 = 1 THEN 'one' ELSE 'less' END FROM dual", "less"},
        {"SELECT CASE WHEN -1/3 < -0.3 THEN 'yes' END FROM dual", "yes"},
        {"SELECT CASE WHEN 99999999999999999999 < 100000000000000000000 THEN 'yes' END FROM dual", "yes"},
        {"SELECT CASE WHEN 100000000000000000000 > 99999999999999999999 THEN 'yes' END FROM dual", "yes"},
        {"SELECT CASE WHEN 12345678901234567890 = 12345678901234567890 THEN 'yes' END FROM dual", "yes"},
        {"SELECT CASE WHEN 12345678901234567890 - 1 < 12345678901234567890 THEN 'yes' END FROM dual", "yes"},
    };
    for (const auto& [oracle, expected] : cases) EXPECT_EQ(rows(oracle), std::vector<std::string>{expected}) << oracle;
}

TEST_F(OnSqlite, OracleFormsGiveOraclesRows) {
    // Only x = 1 is in both tables, so the outer join has rows without a partner and MINUS has one
    // value to remove.
    exec("CREATE TABLE u (x INTEGER, y TEXT); INSERT INTO u VALUES (1, 'um'), (3, 'tres');");
    // In the outer join 2 finds no partner and gives 2-, and the Null row gives a lone dash and
    // sorts last. MINUS takes 1 out of 2 and 1, leaving 2. With nvl the Null counts as 0, so just
    // one row equals the text '1'.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"SELECT 'a' || 2*3 FROM dual", {"a6"}},
        {"SELECT t.x || '-' || u.y FROM t, u WHERE t.x = u.x(+) ORDER BY t.x", {"1-um", "2-", "-"}},
        {"SELECT x FROM t WHERE x IS NOT NULL MINUS SELECT x FROM u", {"2"}},
        {"SELECT COUNT(*) FROM (SELECT x FROM t WHERE rownum <= 2)", {"2"}},
        {"SELECT COUNT(*) FROM t WHERE nvl(x, 0) = '1'", {"1"}},
        {"SELECT trim(leading '0' from '0070') FROM dual", {"70"}},
    };
    for (const auto& [oracle, expected] : cases) EXPECT_EQ(rows(oracle), expected) << oracle;
}

TEST_F(OnSqlite, NullsSortLastAscendingAndFirstDescending) {
    // Without the added NULLS LAST, SQLite would return the Null first here and last in the
    // descending query.
    EXPECT_EQ(rows("SELECT x FROM t ORDER BY x"), (std::vector<std::string>{"1", "2", "NULL"}));
    EXPECT_EQ(rows("SELECT x FROM t ORDER BY x DESC"), (std::vector<std::string>{"NULL", "2", "1"}));
}

TEST_F(OnSqlite, DecodeMatchesABoundRealAgainstAnInteger) {
    // P is bound as the real 0.0 and the search value is the integer 0. They must match by value;
    // compared as the texts 0.0 and 0 they would fall through to other.
    EXPECT_EQ(rows("SELECT DECODE(:p, 0, 'zero', 'other') FROM dual"), std::vector<std::string>{"zero"});
}

}  // namespace
}  // namespace platform::db::dialect

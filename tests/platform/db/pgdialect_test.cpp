#include <gtest/gtest.h>

#include <QHash>

#include "platform/db/errors.h"
#include "platform/db/pgdialect.h"
#include "samplecatalog.h"

namespace platform::db::dialect::pg {
namespace {

std::string str(const QString& s) { return s.toStdString(); }

// The server's SYSDATE: the statement's start in the station's time zone, cut to the second.
#define SYSDATE "date_trunc('second', statement_timestamp() AT TIME ZONE current_setting('orafce.timezone'))::oracle.date"

struct PgCase {
    const char* oracle;
    const char* postgres;
    QStringList parameters;
    StatementKind kind = StatementKind::Select;
};

class PgRewrite : public testing::TestWithParam<PgCase> {};

TEST_P(PgRewrite, GivesPostgresTextParametersAndKind) {
    const PgCase& c = GetParam();
    const Translation t = pg::translate(QString::fromUtf8(c.oracle), sampleCatalog());
    EXPECT_EQ(str(t.sql), c.postgres);
    EXPECT_EQ(t.parameters, c.parameters);
    EXPECT_EQ(t.kind, c.kind);
}

INSTANTIATE_TEST_SUITE_P(Statements, PgRewrite, testing::Values(
    // parameters: $n by name, a further place of a name a number of its own (each place converts a text
    // by its own type); "::" is a literal colon; USER a hidden parameter
    PgCase{"select * from dual where a = :Id and b = :ID and c = :nome_2 or e = :id",
           "select * from dual where a = $1 and b = $3 and c = $2 or e = $4", {"ID", "NOME_2", "ID", "ID"}},
    // a parameter only tested for Null or concatenated is read as text; elsewhere the server tells its type,
    // and its Null test reads it as text through a number of its own
    PgCase{"select 1 from t where :a is null and :b || 'x' = 'y' and (:c is not null or id = :c) and decode(:d, 0, 1) = 1",
           "select 1 from t where $1::text is null and NULLIF(concat($2::text, 'x'), '') = 'y' and ($5::text is not null or id = $3) "
           "and CASE WHEN $4 IS NOT DISTINCT FROM 0 THEN 1 END = 1", {"A", "B", "C", "D", "C"}},
    PgCase{"SELECT a FROM t WHERE b = '10:00' AND c = 1::2", "SELECT a FROM t WHERE b = '10:00' AND c = 1:2", {}},
    PgCase{"SELECT TRIM(USER), t.user, trunc(sysdate)+0.99999 FROM t",
           "SELECT NULLIF(TRIM($1), ''), t.user, trunc(" SYSDATE ")+0.99999 FROM t", {"__USER"}},
    // schema-qualified names stay; host routines and sequences take PostgreSQL's names
    PgCase{"select B.RESOLUCAO from korva_pcp.parametro_balanca b join KORVA_FIS.Empresa e on e.codigo = b.codigo",
           "select B.RESOLUCAO from korva_pcp.parametro_balanca b join KORVA_FIS.Empresa e on e.codigo = b.codigo", {}},
    PgCase{"SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, korva_pcp.sequence_alphanumerico(:p,7) from DUAL",
           "SELECT COALESCE(korva.pkg_korva__get_no_insert(),0) NO_INSERT, korva_pcp.sequence_alphanumerico($1,7) from DUAL",
           {"P"}},
    PgCase{"SELECT korva_pcp.SQ_PRE_ETIQUETA.NEXTVAL SEQUENCIAL, sq_x.nextval FROM DUAL",
           "SELECT nextval('korva_pcp.sq_pre_etiqueta') SEQUENCIAL, nextval('sq_x') FROM DUAL", {}},
    // every NEXTVAL of one sequence in a row is one value
    PgCase{"insert into t (a, b, c) values (s.nextval, s.nextval, u.nextval)",
           "insert into t (a, b, c) values (nextval('s'), currval('s'), nextval('u'))", {}, StatementKind::Dml},
    // DECODE matches Null with Null; TO_CHAR writes the separators asked for
    PgCase{"select decode(a, 1, 'um', null, 'nada', 'outro'), decode(b, 'x', 1) from t",
           "select CASE WHEN a IS NOT DISTINCT FROM 1 THEN 'um' WHEN a IS NOT DISTINCT FROM null THEN 'nada' ELSE 'outro' END, "
           "CASE WHEN b IS NOT DISTINCT FROM 'x' THEN 1 END from t", {}},
    PgCase{"select TO_CHAR(peso, '9G990D00', 'NLS_NUMERIC_CHARACTERS='',.'''), to_char(x, '990.00', 'nls_numeric_characters = '',.''') from t",
           "select NULLIF(translate(NULLIF(to_char(peso, '9,990.00'), ''), '.,', ',.'), ''), NULLIF(to_char(x, '990.00'), '') from t", {}},
    PgCase{"select to_char(sysdate, 'DD/MM/YYYY HH24:MI') from dual",
           "select NULLIF(to_char(" SYSDATE ", 'DD/MM/YYYY HH24:MI'), '') from dual", {}},
    // DELETE without FROM, MINUS, '' as Null
    PgCase{"delete korva.korva_session where name like '*BDE*%'",
           "delete FROM korva.korva_session where name like '*BDE*%'", {}, StatementKind::Dml},
    PgCase{"select a from t minus select a from u where b = ''", "select a from t EXCEPT select a from u where b = NULL", {}},
    // || skips Nulls; division is exact
    PgCase{"select 'x' || nvl(p.a, 'y') || (b + 1), x + a || b from t p",
           "select NULLIF(concat('x', COALESCE(p.a, 'y'), regexp_replace(oracle.to_char((b + 1)), '^(-?)0[.]', '\\1.')), ''), "
           "NULLIF(concat(regexp_replace(oracle.to_char(x + a), '^(-?)0[.]', '\\1.'), b), '') from t p", {}},
    // a number in a concatenation is written as Oracle writes it where the text shows it is one
    PgCase{"select 'P:' || peso * 1000, 0.5 || - x from t",
           "select NULLIF(concat('P:', regexp_replace(oracle.to_char(peso * 1000), '^(-?)0[.]', '\\1.')), ''), "
           "NULLIF(concat(regexp_replace(oracle.to_char(0.5), '^(-?)0[.]', '\\1.'), "
           "regexp_replace(oracle.to_char(- x), '^(-?)0[.]', '\\1.')), '') from t", {}},
    PgCase{"select (q * nvl(t,0))/100, a / - b * c, 7/2 from t",
           "select (q * COALESCE(t,0))/(100)::numeric, a / (- b)::numeric * c, 7/(2)::numeric from t", {}},
    // date arithmetic and text comparisons are the server's (orafce's date operators,
    // literals of unknown type converted to the other side's type)
    PgCase{"select 1 from t where d >= trunc(sysdate) - 1 and nvl(x, 0) = '1' and 5 >= '4'",
           "select 1 from t where d >= trunc(" SYSDATE ") - 1 and COALESCE(x, 0) = '1' and 5 >= '4'", {}},
    // quoted names: upper case is Oracle's plain name, any other case stays
    PgCase{"SELECT SYSDATE \"Data\", x \"PESO\" FROM DUAL ORDER BY \"DESCRICAO\"",
           "SELECT " SYSDATE " \"Data\", x \"peso\" FROM DUAL ORDER BY \"descricao\" NULLS LAST", {}},
    // subqueries in FROM get an alias where they have none
    PgCase{"SELECT * FROM (select x from t), (select y from u) u2, (select 1 from dual) where 1 = (select 1 from dual)",
           "SELECT * FROM (select x from t) subquery1, (select y from u) u2, (select 1 from dual) subquery2 where 1 = (select 1 from dual)", {}},
    PgCase{"select count(*) from (select a from t where rownum <= 2)",
           "select count(*) from (select a from t LIMIT 2) subquery1", {}},
    // (+) and ROWNUM as on the embedded engine
    PgCase{"select a.x, b.y from ta a, tb b where a.id = b.id(+) and b.k(+) = 1 and a.z = 2",
           "select a.x, b.y from ta a LEFT JOIN tb b ON a.id = b.id AND b.k = 1 WHERE a.z = 2", {}},
    // the ON clause reads a table before a comma: inner tables are cross-joined
    PgCase{"select e.x from te e, tf f, tp p where e.f = f.id and e.id = p.id(+)",
           "select e.x from te e CROSS JOIN tf f LEFT JOIN tp p ON e.id = p.id WHERE e.f = f.id", {}},
    PgCase{"select a from t where b = 1 and rownum <= 5", "select a from t WHERE b = 1 LIMIT 5", {}},
    PgCase{"select a.x from ta a, tb b where a.id = b.id(+) and a.k = :k\nunion all select 1 from dual",
           "select a.x from ta a LEFT JOIN tb b ON a.id = b.id WHERE a.k = $1\nunion all select 1 from dual", {"K"}},
    // DDL of the host stand-in
    PgCase{"CREATE TABLE korva_pcp.lote (id NUMBER(10) NOT NULL, nome VARCHAR2(40 BYTE), peso number(12,3), "
           "criado DATE DEFAULT SYSDATE, obs CLOB, n NUMBER)",
           "CREATE TABLE korva_pcp.lote (id numeric(10) NOT NULL, nome varchar(40 ), peso numeric(12,3), "
           "criado timestamp(0) DEFAULT " SYSDATE ", obs text, n numeric)", {}, StatementKind::Ddl},
    PgCase{"create unique index korva_pcp.ix_lote on korva_pcp.lote (nome)",
           "create unique index ix_lote on korva_pcp.lote (nome)", {}, StatementKind::Ddl},
    PgCase{"DROP TABLE korva_pcp.lote", "DROP TABLE korva_pcp.lote", {}, StatementKind::Ddl},
    PgCase{"CREATE SEQUENCE korva_pcp.SQ_LOTE START WITH 100 NOCACHE",
           "CREATE SEQUENCE korva_pcp.sq_lote MINVALUE 1 START WITH 100", {}, StatementKind::CreateSequence},
    PgCase{"COMMIT", "COMMIT", {}, StatementKind::Transaction}));

// The column types a server would report for the probe "SELECT a, b FROM ...".
TEST(PgTranslate, ColumnTypesTellNumbersInConcatenationsAndTextsComparedWithNumbers) {
    Catalog catalog = sampleCatalog();
    catalog.declaredTypes = [](const QString& probe) {
        const QHash<QString, QString> types = {
            {"peso", "NUMBER(10,3)"}, {"codigo", "VARCHAR2(10)"}, {"nome", "VARCHAR2(30)"}, {"d", "DATE"}};
        QStringList out;
        for (const QString& column : probe.mid(7, probe.indexOf(" FROM ") - 7).split(", ")) out << types.value(column);
        return out;
    };
    const Translation t = pg::translate("select 'P:' || peso, nome || '' from t where codigo = 12 and (5 < codigo or nome = 1)", catalog);
    EXPECT_EQ(str(t.sql), "select NULLIF(concat('P:', regexp_replace(oracle.to_char(peso), '^(-?)0[.]', '\\1.')), ''), "
                          "NULLIF(concat(nome, NULL), '') from t where (codigo)::numeric = 12 and (5 < (codigo)::numeric or (nome)::numeric = 1)");
    // dates are written into texts in the embedded engine's format
    EXPECT_EQ(str(pg::translate("select to_char(d), 'em ' || trunc(d) from t", catalog).sql),
              "select NULLIF(to_char(d, 'DD/MM/YYYY'), ''), NULLIF(concat('em ', to_char(trunc(d), 'DD/MM/YYYY')), '') from t");
    // a difference of dates is a number of days, a date minus a number a date
    EXPECT_EQ(str(pg::translate("select d - trunc(d), d - 1 from t where d - 1 - d > -1", catalog).sql),
              "select (extract(epoch from (d) - (trunc(d))) / 86400), d - 1 from t "
              "where (extract(epoch from (d - 1) - (d)) / 86400) > -1");
}

using K = BlockStep::Kind;

TEST(PgBlock, CallsAndAssignmentsRunAsStatementsSharingOneParameterList) {
    const Translation t = pg::translate(
        "BEGIN korva.pkg_korva.set_empresa(:empresa); korva.set_nls_parameters;\n"
        " korva_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 1;\n"
        " korva_pcp.pkg_lote_entrada.V_MOTIVO := :motivo || '';\n"
        " DELETE korva_pcp.lote_entrada WHERE id = :id AND empresa = :Empresa; NULL; COMMIT;\nEND;",
        sampleCatalog());
    const std::vector<std::pair<K, const char*>> expected = {
        {K::Sql, "SELECT korva.pkg_korva__set_empresa($1)"},
        {K::Sql, "SELECT korva.set_nls_parameters()"},
        {K::Sql, "SELECT set_config('korva_pcp.pkg_lote_entrada.v_cancelando_impressao', (1)::text, false)"},
        {K::Sql, "SELECT set_config('korva_pcp.pkg_lote_entrada.v_motivo', (NULLIF(concat($2::text, NULL), ''))::text, false)"},
        {K::Sql, "DELETE FROM korva_pcp.lote_entrada WHERE id = $3 AND empresa = $1"},
        {K::Null, ""},
        {K::Commit, ""},
    };
    EXPECT_EQ(t.kind, StatementKind::Block);
    ASSERT_EQ(t.steps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(t.steps[i].kind, expected[i].first) << i;
        EXPECT_EQ(str(t.steps[i].sql), expected[i].second) << i;
    }
    EXPECT_EQ(t.parameters, (QStringList{"EMPRESA", "MOTIVO", "ID"}));
}

struct PgRefusedCase {
    const char* oracle;
    const char* message;  // a part of the error's text
};

class PgRefused : public testing::TestWithParam<PgRefusedCase> {};

TEST_P(PgRefused, RaisesDatabaseError) {
    try {
        pg::translate(GetParam().oracle, sampleCatalog());
        FAIL() << "translated";
    } catch (const DatabaseError& e) {
        EXPECT_NE(str(e.message()).find(GetParam().message), std::string::npos) << str(e.message());
    }
}

INSTANTIATE_TEST_SUITE_P(Statements, PgRefused, testing::Values(
    PgRefusedCase{"select to_char(x, :f, 'NLS_NUMERIC_CHARACTERS='',.''') from t", "Unsupported on the server database: TO_CHAR with NLS"},
    PgRefusedCase{"select to_char(x, '9G999.99', 'NLS_NUMERIC_CHARACTERS='',.''') from t", "Unsupported on the server database: TO_CHAR with both"},
    PgRefusedCase{"BEGIN IF :x = 1 THEN NULL; END IF; END;", "Unsupported on the server database: IF"},
    PgRefusedCase{"DECLARE x NUMBER; BEGIN NULL; END;", "Unsupported on the server database: PL/SQL blocks with DECLARE"},
    PgRefusedCase{"BEGIN korva.no_such_routine(1); END;", "PLS-00201"},
    PgRefusedCase{"select 1 from a, b where a.x = b.x(+) or a.y = 1", "ORA-01719"},
    PgRefusedCase{"select 1 from a join c on c.x = a.x, b where a.x = b.x(+)", "ORA-25156"},
    PgRefusedCase{"select 1 from a, b where a.x(+) = b.x and b.y(+) = a.y", "ORA-01416"},
    PgRefusedCase{"select 1 from a, b, c where a.x(+) = b.x + c.x(+)", "ORA-01468"},
    PgRefusedCase{"select a from t where rownum <= 5 order by a", "Unsupported on the server database: ROWNUM in a query with ORDER BY"},
    PgRefusedCase{"select a from t where rownum > 5", "Unsupported on the server database: ROWNUM other than"}));

TEST(PgTranslate, RoutineNamesFoldThePackageIntoTheFunctionName) {
    EXPECT_EQ(routineName("KORVA.PKG_KORVA.Get_Empresa"), "korva.pkg_korva__get_empresa");
    EXPECT_EQ(routineName("korva_pcp.Sequence_Alphanumerico"), "korva_pcp.sequence_alphanumerico");
}

TEST(PgTranslate, ReportsQuotedIdentifiersAsWritten) {
    const Translation t = pg::translate("select a \"Data\", b \"PESO\" from dual", sampleCatalog());
    EXPECT_EQ(t.quotedIdentifiers, (QSet<QString>{"Data", "PESO"}));
}

}  // namespace
}  // namespace platform::db::dialect::pg

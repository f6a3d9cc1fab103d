// One table of Oracle statements with the rows Oracle gives, run on every engine.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QThread>
#include <memory>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "testserver.h"

using namespace platform;
using namespace platform::db;
using namespace Qt::StringLiterals;

// Stands in the global namespace, beside QString, because gtest finds PrintTo by
// argument-dependent lookup and would miss it inside the unnamed namespace below. A failed
// comparison of Rows then prints each cell as quoted text, so leading and trailing blanks such as
// those of " 1.234,50" stay visible.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

using Rows = std::vector<std::vector<QString>>;

// Reads a text without offset as local wall-clock time. text() converts back with toLocal(), so a
// bound date and an expected cell show the same hours in whatever time zone the tests run.
DateTime at(const char* isoText) {
    // A text that does not parse gives an invalid QDateTime and no error, so keep to the full form
    // "2026-03-10T08:30:00".
    return DateTime::fromLocal(QDateTime::fromString(QString::fromLatin1(isoText), Qt::ISODate));
}

// The tables fill this struct by position, so the order of the members is part of their format,
// and a new member belongs at the end with a default. kSetup uses the same type only for its
// statements and binds: its `what` is blank and its `rows` are not compared.
struct EngineCase {
    // Goes only into the failure trace, to tell which entry of the table failed.
    const char* what;
    // Decoded as UTF-8 when it runs, and executed word for word on both engines.
    const char* oracle;
    // Names go without the colon and need not match the case of the statement: "ID" serves `:id`.
    // One entry serves every occurrence of its name, so `:p || '-' || :p` with a single "P" of "a"
    // gives "a-a".
    std::vector<BindValue> params;
    // Every value as text: numbers as Oracle writes them, dates "YYYY-MM-DD HH:MM:SS", Null "NULL".
    Rows rows;
    // Where the server cannot answer as Oracle does: a part of the error it raises instead.
    const char* serverRefuses = nullptr;
};

// The sample data, written as the module writes its statements.
const EngineCase kSetup[] = {
    {"", "CREATE TABLE korva_ven.produto (id NUMBER(9), descricao VARCHAR2(40))", {}, {}},
    {"", "CREATE TABLE korva_pcp.lote (id NUMBER(9), id_produto NUMBER(9), nome VARCHAR2(30), peso NUMBER(10,3), "
         "data_criacao DATE, codigo VARCHAR2(10))", {}, {}},
    {"", "CREATE SEQUENCE korva_pcp.sq_teste START WITH 10 NOCACHE", {}, {}},
    {"", "INSERT INTO korva_ven.produto (id, descricao) VALUES (1, 'Picanha')", {}, {}},
    {"", "INSERT INTO korva_pcp.lote (id, id_produto, nome, peso, data_criacao, codigo) "
         "VALUES (1, 1, 'hoje', 12.5, TO_DATE('14/03/2026 23:59:58', 'DD/MM/YYYY HH24:MI:SS'), '007')", {}, {}},
    {"", "INSERT INTO korva_pcp.lote (id, id_produto, nome, peso, data_criacao, codigo) "
         "VALUES (2, 1, 'ontem', 3, TO_DATE('13/03/2026 12:00', 'DD/MM/YYYY HH24:MI'), '12')", {}, {}},
    {"", "INSERT INTO korva_pcp.lote (id, id_produto, nome) VALUES (3, 2, 'sem data')", {}, {}},
    {"", "INSERT INTO korva_pcp.lote (id, id_produto, nome, peso, data_criacao) VALUES (:id, :produto, :nome, :peso, :data)",
     {{"id", ftInteger, 4}, {"produto", ftInteger, 2}, {"nome", ftString, ""}, {"peso", ftFloat, 0.25},
      {"data", ftDateTime, at("2026-03-10T08:30:00")}}, {}},
};

// In order: later cases see what earlier ones changed.
const EngineCase kCases[] = {
    {"schema tables, aliases and a join",
     "SELECT p.descricao FROM korva_pcp.lote l JOIN korva_ven.produto p ON p.id = l.id_produto WHERE l.id = :id",
     {{"ID", ftFloat, 1.0}}, {{"Picanha"}}},
    {"DUAL", "SELECT 1 + 1 FROM dual", {}, {{"2"}}},
    {"USER", "SELECT USER FROM dual", {}, {{"OPERADOR"}}},
    {"package function without parentheses", "SELECT korva.pkg_korva.get_empresa EMPRESA FROM dual", {}, {{"7"}}},
    {"'' is Null", "SELECT COUNT(*) FROM dual WHERE '' IS NULL", {}, {{"1"}}},
    {"an empty text parameter is Null", "SELECT COUNT(*) FROM dual WHERE :p IS NULL", {{"P", ftString, ""}}, {{"1"}}},
    {"an empty text stored is Null", "SELECT id FROM korva_pcp.lote WHERE nome IS NULL", {}, {{"4"}}},
    {"a text parameter compared with a number column", "SELECT nome FROM korva_pcp.lote WHERE id = :id",
     {{"ID", ftString, "2"}}, {{"ontem"}}},
    {"a text parameter compared with a number column and a text column",
     "SELECT nome FROM korva_pcp.lote WHERE id = :p OR codigo = :p ORDER BY id", {{"P", ftString, "12"}}, {{"ontem"}}},
    {"a text column compared with a number", "SELECT id FROM korva_pcp.lote WHERE codigo = 12 AND 11.5 < codigo", {},
     {{"2"}}},
    {"a text literal compared with a number", "SELECT id FROM korva_pcp.lote WHERE NVL(peso, 0) = '0'", {}, {{"3"}}},
    {"NVL", "SELECT NVL(peso, -1) FROM korva_pcp.lote ORDER BY id", {}, {{"12.5"}, {"3"}, {"-1"}, {"0.25"}}},
    {"DECODE matches Null with Null", "SELECT DECODE(data_criacao, NULL, 'sem', 'com') FROM korva_pcp.lote ORDER BY id",
     {}, {{"com"}, {"com"}, {"sem"}, {"com"}}},
    {"DECODE of a number parameter", "SELECT DECODE(:p, 0, 'zero', 'outro') FROM dual", {{"P", ftFloat, 0.0}}, {{"zero"}}},
    {"TO_CHAR with NLS_NUMERIC_CHARACTERS",
     "SELECT TO_CHAR(1234.5, '9G990D00', 'NLS_NUMERIC_CHARACTERS='',.''') FROM dual", {}, {{" 1.234,50"}}},
    {"TO_CHAR with NLS_NUMERIC_CHARACTERS and a bound format",
     "SELECT TO_CHAR(1234.5, :f, 'NLS_NUMERIC_CHARACTERS='',.''') FROM dual", {{"F", ftString, "9G990D00"}},
     {{" 1.234,50"}}, "Unsupported on the server database: TO_CHAR with NLS parameters"},
    {"TO_CHAR of a date", "SELECT TO_CHAR(data_criacao, 'DD/MM/YYYY HH24:MI:SS') FROM korva_pcp.lote WHERE id = 1", {},
     {{"14/03/2026 23:59:58"}}},
    {"FM holds until the next FM", "SELECT TO_CHAR(data_criacao, 'FMDD/MM/YYYY HH24:FMMI') FROM korva_pcp.lote WHERE id = 4",
     {}, {{"10/3/2026 8:30"}}},
    {"a date plus and minus days", "SELECT data_criacao + 1, data_criacao - 0.5 FROM korva_pcp.lote WHERE id = 1", {},
     {{"2026-03-15 23:59:58", "2026-03-14 11:59:58"}}},
    {"TRUNC of a date parameter, a day's range",
     "SELECT id FROM korva_pcp.lote WHERE data_criacao BETWEEN TRUNC(:d) AND TRUNC(:d) + 0.99999",
     {{"D", ftDateTime, at("2026-03-14T10:00:00")}}, {{"1"}}},
    {"months", "SELECT ADD_MONTHS(data_criacao, 1), LAST_DAY(data_criacao) FROM korva_pcp.lote WHERE id = 2", {},
     {{"2026-04-13 12:00:00", "2026-03-31 12:00:00"}}},
    {"a difference of dates", "SELECT data_criacao - TO_DATE('13/03/2026', 'DD/MM/YYYY') FROM korva_pcp.lote WHERE id = 2",
     {}, {{"0.5"}}},
    {"a difference of dates outside a select list",
     "SELECT id FROM korva_pcp.lote WHERE data_criacao - TO_DATE('13/03/2026', 'DD/MM/YYYY') > 1", {}, {{"1"}}},
    {"a difference of a date and a date parameter",
     "SELECT data_criacao - :d FROM korva_pcp.lote WHERE id = 2 AND data_criacao - :d < 1",
     {{"D", ftDateTime, at("2026-03-13T00:00:00")}}, {{"0.5"}}, "Unsupported on the server database: a difference of two dates"},
    {"decimal division", "SELECT 7/2, 1/4 FROM dual", {}, {{"3.5", "0.25"}}},
    {"concatenation skips Nulls", "SELECT 'a' || NULL || 'b' || '', NULL || '' FROM dual", {}, {{"ab", "NULL"}}},
    {"a text parameter only tested for Null", "SELECT COUNT(*) FROM dual WHERE :p IS NOT NULL", {{"P", ftString, "x"}},
     {{"1"}}},
    {"a number parameter tested for Null and compared",
     "SELECT COUNT(*) FROM korva_pcp.lote WHERE (:p IS NULL OR id = :p)", {{"P", ftInteger, 1}}, {{"1"}}},
    {"a concatenated text parameter", "SELECT :p || '-' || :p FROM dual", {{"P", ftString, "a"}}, {{"a-a"}}},
    {"|| binds looser than *, numbers written as Oracle writes them",
     "SELECT 'P:' || peso * 1000, 'a' || 0.5 || - 0.25 FROM korva_pcp.lote WHERE id = 1", {}, {{"P:12500", "a.5-.25"}}},
    {"a text bound against a date converts to a date", "SELECT id FROM korva_pcp.lote WHERE TRUNC(data_criacao) = :p",
     {{"P", ftString, "14/03/2026"}}, {{"1"}}},
    {"a number column in a concatenation", "SELECT 'P:' || peso, peso || '' FROM korva_pcp.lote WHERE id = 4", {},
     {{"P:.25", ".25"}}},
    {"dates and number functions written into texts",
     "SELECT 'em ' || data_criacao, TO_CHAR(data_criacao), 'x' || NVL(peso, 0) FROM korva_pcp.lote WHERE id = 1", {},
     {{"em 14/03/2026", "14/03/2026", "x12.5"}}},
    {"concatenation of a whole number", "SELECT nome || '-' || id FROM korva_pcp.lote WHERE id = 2", {}, {{"ontem-2"}}},
    {"SUBSTR from 0, INSTR, LPAD", "SELECT SUBSTR('abcdef', 0, 2), INSTR('abcabc', 'c', 1, 2), LPAD('7', 3, '0') FROM dual",
     {}, {{"ab", "6", "007"}}},
    {"text functions give Null where they would give ''",
     "SELECT NVL(SUBSTR('ab', 5), 'null'), NVL(TRIM('  '), 'null'), NVL(LTRIM('xx', 'x'), 'null'), "
     "NVL(RTRIM('  '), 'null'), NVL(LPAD('7', 0), 'null'), NVL(RPAD('7', 0), 'null') FROM dual",
     {}, {{"null", "null", "null", "null", "null", "null"}}},
    {"REPLACE removing everything is Null", "SELECT COUNT(*) FROM dual WHERE REPLACE('aa', 'a') IS NULL", {}, {{"1"}}},
    {"REPLACE with a Null replacement or search",
     "SELECT REPLACE('abc', 'b'), REPLACE('abc', 'b', NULL), REPLACE('abc', NULL, 'x') FROM dual", {},
     {{"ac", "ac", "abc"}}},
    {"a function's empty result in a concatenation and a comparison",
     "SELECT 'a' || SUBSTR(nome, 10) || 'b' FROM korva_pcp.lote WHERE SUBSTR(nome, 10) IS NULL AND id = 1", {},
     {{"ab"}}},
    {"a number plus a date", "SELECT 30 + data_criacao, 0.5 + SYSDATE - SYSDATE FROM korva_pcp.lote WHERE id = 1", {},
     {{"2026-04-13 23:59:58", "0.5"}}},
    {"a text of days added to and taken from a date",
     "SELECT data_criacao + '2', data_criacao + :n, data_criacao - '1' FROM korva_pcp.lote WHERE id = 1",
     {{"N", ftString, "2"}}, {{"2026-03-16 23:59:58", "2026-03-16 23:59:58", "2026-03-13 23:59:58"}}},
    {"a number plus a date where the statement does not show the date",
     "UPDATE korva_pcp.lote SET data_criacao = 1 + data_criacao WHERE id = 99", {}, {},
     "Unsupported on the server database: a number plus a date"},
    {"a text parameter tested for Null and compared with a number column",
     "SELECT COUNT(*) FROM korva_pcp.lote WHERE (:p IS NULL OR id = :p)", {{"P", ftString, "1"}}, {{"1"}}},
    {"a text parameter concatenated and compared with a number column",
     "SELECT :p || '-' FROM korva_pcp.lote WHERE id = :p", {{"P", ftString, "2"}}, {{"2-"}}},
    {"a text parameter of a function of several forms", "SELECT LPAD(:p, 3, '0') FROM dual", {{"P", ftString, "7"}},
     {{"007"}}},
    {"TO_CHAR of a text parameter", "SELECT TO_CHAR(:p) FROM dual", {{"P", ftString, "abc"}}, {{"abc"}},
     "Unsupported on the server database: a text value where the statement needs another type"},
    {"MINUS", "SELECT id FROM korva_pcp.lote MINUS SELECT id FROM korva_pcp.lote WHERE peso > 1 ORDER BY 1", {},
     {{"3"}, {"4"}}},
    {"(+) outer join",
     "SELECT l.nome, p.descricao FROM korva_pcp.lote l, korva_ven.produto p WHERE l.id_produto = p.id(+) AND l.id <= 3 "
     "ORDER BY l.id",
     {}, {{"hoje", "Picanha"}, {"ontem", "Picanha"}, {"sem data", "NULL"}}},
    {"(+) after an inner join whose table the ON clause reads",
     "SELECT l.nome, p.descricao FROM korva_pcp.lote l, dual d, korva_ven.produto p "
     "WHERE d.dummy = 'X' AND l.id_produto = p.id(+) AND l.id <= 3 ORDER BY l.id",
     {}, {{"hoje", "Picanha"}, {"ontem", "Picanha"}, {"sem data", "NULL"}}},
    {"ROWNUM in a subquery without alias", "SELECT COUNT(*) FROM (SELECT id FROM korva_pcp.lote WHERE ROWNUM <= 2)", {},
     {{"2"}}},
    {"a quoted upper-case name is the plain name", "SELECT \"NOME\" \"Nome\" FROM korva_pcp.lote WHERE id = 1", {},
     {{"hoje"}}},
    {"sequence", "SELECT korva_pcp.sq_teste.NEXTVAL FROM dual", {}, {{"10"}}},
    {"sequence, next value", "SELECT korva_pcp.sq_teste.NEXTVAL FROM dual", {}, {{"11"}}},
    {"every NEXTVAL of one sequence in a row is one value",
     "SELECT korva_pcp.sq_teste.NEXTVAL a, korva_pcp.sq_teste.NEXTVAL b FROM (SELECT 1 FROM dual UNION ALL SELECT 2 FROM dual)",
     {}, {{"12", "12"}, {"13", "13"}}},
    {"a block calls a procedure", "BEGIN korva.pkg_korva.set_empresa(:e); END;", {{"E", ftInteger, 3}}, {}},
    {"the procedure's package state", "SELECT korva.pkg_korva.get_empresa FROM dual", {}, {{"3"}}},
    {"a block assigns a package variable and writes",
     "BEGIN korva.pkg_korva.empresa := :e; UPDATE korva_pcp.lote SET peso = :e WHERE id = 3; COMMIT; END;",
     {{"E", ftInteger, 5}}, {}},
    {"the assigned package variable", "SELECT korva.pkg_korva.get_empresa, peso FROM korva_pcp.lote WHERE id = 3", {},
     {{"5", "5"}}},
    {"TRUNC of a date to weeks, centuries, ISO years and hours",
     "SELECT TRUNC(d, 'DAY'), TRUNC(d, 'IW'), TRUNC(d, 'WW'), TRUNC(d, 'W'), TRUNC(d, 'CC'), TRUNC(d, 'IYYY'), "
     "TRUNC(d, 'HH12'), TRUNC(d, 'Y') FROM (SELECT TO_DATE('14/03/2026 23:59:58', 'DD/MM/YYYY HH24:MI:SS') d FROM dual)",
     {}, {{"2026-03-08 00:00:00", "2026-03-09 00:00:00", "2026-03-12 00:00:00", "2026-03-08 00:00:00",
           "2001-01-01 00:00:00", "2025-12-29 00:00:00", "2026-03-14 23:00:00", "2026-01-01 00:00:00"}}},
    {"week starts across a year boundary",
     "SELECT TRUNC(d, 'D'), TRUNC(d, 'IW'), TRUNC(d, 'WW'), TRUNC(d, 'I'), ROUND(d, 'IW') "
     "FROM (SELECT TO_DATE('01/01/2027', 'DD/MM/YYYY') d FROM dual)",
     {}, {{"2026-12-27 00:00:00", "2026-12-28 00:00:00", "2027-01-01 00:00:00", "2025-12-29 00:00:00",
           "2027-01-04 00:00:00"}}},
    {"ROUND of a date to each unit",
     "SELECT ROUND(d, 'YYYY'), ROUND(d, 'Q'), ROUND(d, 'MM'), ROUND(d, 'DD'), ROUND(d, 'HH'), ROUND(d, 'MI'), "
     "ROUND(d, 'DAY'), ROUND(d, 'CC'), ROUND(TO_DATE('01/07/2026', 'DD/MM/YYYY'), 'YEAR') "
     "FROM (SELECT TO_DATE('14/03/2026 23:59:58', 'DD/MM/YYYY HH24:MI:SS') d FROM dual)",
     {}, {{"2026-01-01 00:00:00", "2026-04-01 00:00:00", "2026-03-01 00:00:00", "2026-03-15 00:00:00",
           "2026-03-15 00:00:00", "2026-03-15 00:00:00", "2026-03-15 00:00:00", "2001-01-01 00:00:00",
           "2027-01-01 00:00:00"}}},
    {"NEXT_DAY", "SELECT NEXT_DAY(data_criacao, 'DOMINGO'), NEXT_DAY(data_criacao + 1, 'domingo') "
                 "FROM korva_pcp.lote WHERE id = 1", {},
     {{"2026-03-15 23:59:58", "2026-03-22 23:59:58"}}},
    {"CONCAT", "SELECT CONCAT('a', NULL), NVL(CONCAT(NULL, NULL), 'null'), CONCAT('a', 1.5) FROM dual", {},
     {{"a", "null", "a1.5"}}},
    {"MOD", "SELECT MOD(7, 0), MOD(-7, 3), MOD(7.5, 2) FROM dual", {}, {{"7", "-1", "1.5"}}},
    {"GREATEST and LEAST with a Null", "SELECT NVL(GREATEST(1, NULL, 3), -1), NVL(LEAST('a', NULL), 'null') FROM dual",
     {}, {{"-1", "null"}}},
    {"TO_CHAR of a fraction", "SELECT TO_CHAR(0.5), TO_CHAR(-0.25), TO_CHAR(12) FROM dual", {}, {{".5", "-.25", "12"}}},
    {"A.M. and P.M., AD and BC",
     "SELECT TO_CHAR(d, 'HH:MI A.M.'), TO_CHAR(d, 'HH:MI am'), TO_CHAR(d, 'AD YYYY'), TO_CHAR(d, 'B.C.'), "
     "TO_DATE('14/03/2026 11:30 P.M.', 'DD/MM/YYYY HH:MI A.M.') "
     "FROM (SELECT TO_DATE('14/03/2026 23:59:58', 'DD/MM/YYYY HH24:MI:SS') d FROM dual)",
     {}, {{"11:59 P.M.", "11:59 pm", "AD 2026", "A.D.", "2026-03-14 23:30:00"}}},
    {"RR on both sides of 50",
     "SELECT TO_DATE('14/03/99', 'DD/MM/RR'), TO_DATE('14/03/49', 'DD/MM/RR'), TO_DATE('14/03/50', 'DD/MM/RRRR') FROM dual",
     {}, {{"1999-03-14 00:00:00", "2049-03-14 00:00:00", "1950-03-14 00:00:00"}}},
    {"RR and RRRR read two or four digits, RR also packed between elements",
     "SELECT TO_DATE('29/02/00', 'DD/MM/RR'), TO_DATE('140399', 'DDMMRR'), TO_DATE('990314', 'RRMMDD'), "
     "TO_DATE('14/03/1899', 'DD/MM/RRRR'), TO_DATE('14/03/49', 'DD/MM/RRRR'), TO_DATE(:d, 'dd/mm/rr'), "
     "TO_DATE('14/MAR/99 10:30', 'DD/MON/RR HH24:MI'), TO_DATE('14/03/1899', 'DD/MM/RR') FROM dual",
     {{"D", ftString, "01/01/51"}},
     {{"2000-02-29 00:00:00", "1999-03-14 00:00:00", "1999-03-14 00:00:00", "1899-03-14 00:00:00",
       "2049-03-14 00:00:00", "1951-01-01 00:00:00", "1999-03-14 10:30:00", "1899-03-14 00:00:00"}}},
    {"RR read from a column, in a comparison",
     "SELECT id, TO_DATE(codigo || '/03/26', 'DD/MM/RR') FROM korva_pcp.lote WHERE id = 2 "
     "AND data_criacao > TO_DATE(codigo || '/03/26', 'DD/MM/RR') AND TO_DATE(codigo || '/03/70', 'DD/MM/RR') < data_criacao",
     {}, {{"2", "2026-03-12 00:00:00"}}},
    {"an older layout's date field with RR",
     "SELECT TRIM( TO_CHAR(\"DATA_CRIACAO\" , 'DD/MM/RR')) AS X1, RPAD(TO_CHAR(\"DATA_CRIACAO\" , 'DD/MM/RR'), 10) AS X2 "
     "FROM (SELECT data_criacao FROM korva_pcp.lote WHERE id = 1)",
     {}, {{"14/03/26", "14/03/26  "}}},
    {"RR and RRRR written", "SELECT TO_CHAR(data_criacao, 'DD/MM/RR \"RR\" RRRR') FROM korva_pcp.lote WHERE id = 1", {},
     {{"14/03/26 RR 2026"}}},
    {"scalar subqueries of one row, correlated and aggregated",
     "SELECT l.id, (SELECT p.descricao FROM korva_ven.produto p WHERE p.id = l.id_produto), "
     "(SELECT MAX(data_criacao) FROM korva_pcp.lote), (SELECT COUNT(*) FROM korva_pcp.lote x WHERE x.id <= l.id) "
     "FROM korva_pcp.lote l WHERE l.id <= 3 AND l.nome = (SELECT nome FROM korva_pcp.lote WHERE id = l.id) ORDER BY l.id",
     {}, {{"1", "Picanha", "2026-03-14 23:59:58", "1"}, {"2", "Picanha", "2026-03-14 23:59:58", "2"},
          {"3", "NULL", "2026-03-14 23:59:58", "3"}}},
    {"DELETE without FROM", "DELETE korva_pcp.lote WHERE id = 4", {}, {}},
    {"rows after the DELETE", "SELECT COUNT(*) FROM korva_pcp.lote", {}, {{"3"}}},
};

QString numberText(double value) { return QString::number(value, 'g', 15); }

// Brings a cell to the one form the expected rows use, so that the engines are compared by value
// and not by the kind of Variant they return. A real text of "NULL" would look the same as a Null,
// which is why cases about Null results turn them into the lower-case 'null' with NVL.
QString text(const Variant& v) {
    switch (v.kind()) {
    case Variant::Kind::Unassigned:
    case Variant::Kind::Null: return QStringLiteral("NULL");
    // Both number kinds take one path: an engine may return 3 as Integer or as Float and the cell
    // is "3" either way.
    case Variant::Kind::Integer:
    case Variant::Kind::Float: return numberText(v.toNumber());
    // The inverse of at(). Fractions of a second are dropped, so no case in the table can tell two
    // times within one second apart.
    case Variant::Kind::DateTime: return v.toDateTime().toLocal().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Variant::Kind::Text: return v.toText();
    }
    // A kind outside the switch becomes an empty text. No expected row of kCases holds one, so it
    // would show as a mismatch there.
    return {};
}

// The host's routines of the sample: the current company, 7 until a block sets it.
const char* const kServerRoutines =
    "CREATE FUNCTION korva.pkg_korva__get_empresa() RETURNS numeric LANGUAGE sql AS "
    "$$ SELECT coalesce(nullif(current_setting('korva.pkg_korva.empresa', true), '')::numeric, 7) $$;"
    "CREATE FUNCTION korva.pkg_korva__set_empresa(p numeric) RETURNS void LANGUAGE plpgsql AS "
    "$$ BEGIN PERFORM set_config('korva.pkg_korva.empresa', p::text, false); END $$";

// Gives the embedded engine what kServerRoutines gives the server, and the two must stay in step:
// same names, same default of 7, same package variable. It runs once for each new database, since
// it also creates a table.
void addEmbeddedRoutines(Connection& db) {
    // `korva` qualifies the package routines, while `korva_pcp` and `korva_ven` qualify the tables
    // and the sequence. A case that uses a further schema needs it added here.
    for (const char* schema : {"korva", "korva_pcp", "korva_ven"}) db.registerSchema(QString::fromLatin1(schema));
    // Reads the variable under the full name that a block assigns with `korva.pkg_korva.empresa :=
    // :e`. The procedure below writes the same name, so both ways of setting it show up in this
    // function: 3 after the call, 5 after the assignment.
    db.registerFunction(QStringLiteral("korva.pkg_korva.get_empresa"), [](Connection& c, const RoutineArgs&) {
        const Variant v = c.packageVariable(QStringLiteral("korva.pkg_korva.empresa"));
        // Before anything is assigned the variable is empty and the answer is 7, as the coalesce
        // in the server's function gives.
        return v.isEmpty() ? Variant(7) : v;
    });
    // Returns an empty Variant because a procedure has no result; its effect is the package
    // variable, which stays on the connection for the statements that follow.
    db.registerProcedure(QStringLiteral("korva.pkg_korva.set_empresa"), [](Connection& c, const RoutineArgs& args) {
        c.setPackageVariable(QStringLiteral("korva.pkg_korva.empresa"), args.at(0));
        return Variant();
    });
    // Here DUAL is an ordinary table, and its column is needed too: one outer join case filters on
    // `d.dummy = 'X'`.
    db.execute(QStringLiteral("CREATE TABLE dual (dummy VARCHAR2(1))"));
    // Exactly one row, because each `SELECT ... FROM dual` returns as many rows as this table
    // holds. A second row would double the results and turn `COUNT(*)` into 2.
    db.execute(QStringLiteral("INSERT INTO dual (dummy) VALUES ('X')"));
}

// The parameter of the suite. It picks the branch in openEngine(), the skip at the head of each
// test and the name the test is reported under.
enum class EngineKind { Embedded, Server };

// Empty on purpose of isolation: no connection is shared, each test opens its own through
// openEngine(). That is why two tests can both create korva_pcp.peso with different columns of
// data in it.
class OnEveryEngine : public testing::TestWithParam<EngineKind> {};

// A logged-in connection of the engine with the sample's routines; the server's database
// lives as long as `server`.
std::shared_ptr<Connection> openEngine(EngineKind kind, std::unique_ptr<testdb::ServerDatabase>& server) {
    std::shared_ptr<Connection> db;
    if (kind == EngineKind::Embedded) {
        // The database is in memory and goes with its connection, so nothing has to outlive `db`
        // and `server` stays null.
        db = Connection::open(QStringLiteral(":memory:"));
        addEmbeddedRoutines(*db);
    } else {
        // Stored in the caller's pointer and not in a local one, since the database must still
        // exist while the returned connection is in use.
        server = std::make_unique<testdb::ServerDatabase>();
        // These are PostgreSQL definitions, so they are given to the server directly, before the
        // connection that takes Oracle statements is opened. The package routine
        // `pkg_korva.get_empresa` exists there as the plain function `pkg_korva__get_empresa`.
        server->run(QString::fromLatin1(kServerRoutines));
        db = Connection::open(server->uri());
    }
    // The name is visible to SQL: the USER case expects exactly "OPERADOR".
    db->login(QStringLiteral("OPERADOR"));
    return db;
}

// Runs the whole table on a single connection, because the cases build on each other. The sequence
// gives 10, then 11, then 12 and 13; the package variable goes from 7 to 3 to 5; and the last
// count is 3 because the case before it deleted row 4. Moving, adding or removing a case that
// writes can change what later ones must expect.
TEST_P(OnEveryEngine, OracleStatementsGiveOraclesRows) {
    // Stands before openEngine(), which would already create a server database for this kind.
    if (GetParam() == EngineKind::Server) SKIP_WITHOUT_SERVER();
    // Declared before `db` so that it is destroyed after it: locals go in reverse order, and the
    // connection has to close before its database disappears. The other tests keep the same order.
    std::unique_ptr<testdb::ServerDatabase> server;
    const std::shared_ptr<Connection> db = openEngine(GetParam(), server);
    // Used for setup and cases alike. A statement that returns no rows gives an empty Rows, which
    // equals the `{}` written for updates, deletes and blocks.
    const auto rows = [&db](const EngineCase& c) {
        Rows out;
        for (const auto& row : db->execute(QString::fromUtf8(c.oracle), c.params).rows) {
            // Rows and cells are kept in the order the engine returns them and the comparison
            // depends on it, so a query of several rows needs a fixed order, such as the `ORDER BY
            // id` of the NVL case.
            out.emplace_back();
            for (const Variant& v : row) out.back().push_back(text(v));
        }
        return out;
    };
    // Outside any try: an error in the sample data leaves the test as an exception, which gtest
    // reports as a failure, and no case runs on half-built tables. The results are not looked at.
    for (const EngineCase& c : kSetup) rows(c);
    // The try stands inside the loop and the checks are EXPECTs, so one wrong case is reported and
    // the rest still run.
    for (const EngineCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // A refusal is accepted from the server only. For TO_CHAR with a bound format the embedded
        // engine must still return " 1.234,50", while the server must raise the error named in the
        // same entry.
        const bool refused = GetParam() == EngineKind::Server && c.serverRefuses;
        try {
            const Rows got = rows(c);
            // A case marked as refused fails when the server does answer, even with the right
            // rows. Once the server supports such a statement, its `serverRefuses` text has to go.
            EXPECT_FALSE(refused) << "answered";
            // Skips the comparison after an unexpected answer, which has already been reported.
            if (!refused) {
                EXPECT_EQ(got, c.rows);
            }
        } catch (const DatabaseError& e) {
            // The order of the && matters: `serverRefuses` may be null and is read only when
            // `refused` has shown that it is set. An error in a case without a refusal fails here
            // and prints its message.
            EXPECT_TRUE(refused && e.message().contains(QString::fromUtf8(c.serverRefuses))) << e.message().toStdString();
        }
    }
}

// A scalar subquery that finds two rows is an error, wherever it stands, not its first row.
TEST_P(OnEveryEngine, AScalarSubqueryOfTwoRowsRaisesOraclesError) {
    if (GetParam() == EngineKind::Server) SKIP_WITHOUT_SERVER();
    std::unique_ptr<testdb::ServerDatabase> server;
    const std::shared_ptr<Connection> db = openEngine(GetParam(), server);
    // No primary key, because the test needs two rows with the same id.
    db->execute(QStringLiteral("CREATE TABLE korva_pcp.peso (id NUMBER(9), kg NUMBER(10,3))"));
    db->execute(QStringLiteral("INSERT INTO korva_pcp.peso (id, kg) VALUES (1, 2.5)"));
    db->execute(QStringLiteral("INSERT INTO korva_pcp.peso (id, kg) VALUES (1, 3.5)"));
    // The subquery stands in a select list, in a condition and inside an addition. Each place
    // would otherwise give a plausible answer: 2.5 from the first row, a match of 3.5 with the
    // second row, or 1 + 3.5 = 4.5 through the ORDER BY.
    for (const char* sql : {"SELECT (SELECT kg FROM korva_pcp.peso WHERE id = :id) FROM dual",
                            "SELECT COUNT(*) FROM dual WHERE 3.5 = (SELECT kg FROM korva_pcp.peso WHERE id = :id)",
                            "SELECT 1 + (SELECT kg FROM korva_pcp.peso WHERE id = :id ORDER BY kg DESC) FROM dual"}) {
        SCOPED_TRACE(sql);
        try {
            db->execute(QString::fromLatin1(sql), {{"ID", ftInteger, 1}});
            // Reached only when the statement returned instead of raising. The failure does not
            // end the test, so the remaining places are tried as well.
            ADD_FAILURE() << "answered";
        } catch (const DatabaseError& e) {
            // Compares the whole message, so both engines must give this text with nothing added
            // before or after it.
            EXPECT_EQ(e.message().toStdString(), "ORA-01427: single-row subquery returns more than one row");
        }
    }
}

// Oracle cuts SYSDATE to the second: a statement late in a second still sees that second.
TEST_P(OnEveryEngine, SysdateIsCutToTheSecond) {
    if (GetParam() == EngineKind::Server) SKIP_WITHOUT_SERVER();
    std::unique_ptr<testdb::ServerDatabase> server;
    const std::shared_ptr<Connection> db = openEngine(GetParam(), server);
    // A statement can cross into the next second by chance, so the test has five attempts to find
    // one that does not.
    for (int attempt = 0; attempt < 5; ++attempt) {
        QDateTime before = QDateTime::currentDateTime();
        // The statement should start late in a second, past its middle, where rounding to the
        // nearest second would give the next one and only cutting gives the current one.
        if (before.time().msec() < 700) {
            // Aims at 720 ms, a little past the limit of 700. The difference is at least 21 here,
            // since the condition admits 699 at most, so the cast to unsigned cannot wrap. From
            // 250 ms the thread sleeps 470 ms.
            QThread::msleep(static_cast<unsigned long>(720 - before.time().msec()));
            // Read again after the sleep, which can last longer than asked and end in a later
            // second. The expected text has to come from the moment just before the statement.
            before = QDateTime::currentDateTime();
        }
        const Variant sysdate = db->execute(QStringLiteral("SELECT SYSDATE FROM dual"), {}).rows.at(0).at(0);
        // Only a statement that ran within the second tells.
        if (QDateTime::currentDateTime().toSecsSinceEpoch() != before.toSecsSinceEpoch()) continue;
        // Clock and statement share one second here, so the milliseconds left out of the format
        // are the only difference there may be.
        EXPECT_EQ(text(sysdate), before.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // One attempt that stayed within its second is enough.
        return;
    }
    // Five crossings in a row prove nothing about SYSDATE, so they count as a failure and not as a
    // silent pass.
    FAIL() << "no statement ran within its second";
}

// TO_CHAR writes and TO_DATE reads month and day names in the session's date language.
TEST_P(OnEveryEngine, DateNamesFollowTheDateLanguage) {
    if (GetParam() == EngineKind::Server) SKIP_WITHOUT_SERVER();
    std::unique_ptr<testdb::ServerDatabase> server;
    const std::shared_ptr<Connection> db = openEngine(GetParam(), server);
    // Each entry holds a language, two texts for TO_DATE to read and the six cells expected. The
    // blanks in the first cell are significant: MONTH is padded to the longest month name of the
    // language. MARÇO and MARCH fill nine places, as FEVEREIRO and SEPTEMBER need, and MARZO fills
    // ten for SEPTIEMBRE; one more blank comes from the format.
    const struct {
        // The number given to setDateLanguage(). The expected names are Portuguese for 1, Spanish
        // for 2 and English for 3.
        int language;
        const char* abbreviated;  // read as DD/MON/YYYY
        const char* named;        // read as DD MONTH YYYY
        // In the order of the select list: four texts written by TO_CHAR, then two dates read by
        // TO_DATE.
        std::vector<QString> row;
    } cases[] = {
        {1, "15/fev/2026", "1 MARÇO 2026",
         {u"14 MARÇO     2026"_s, u"Sábado"_s, u"sáb Mar"_s, u"7 Março"_s, u"2026-02-15 00:00:00"_s, u"2026-03-01 00:00:00"_s}},
        {2, "15/ene/2026", "1 SEPTIEMBRE 2026",
         {u"14 MARZO      2026"_s, u"Sábado"_s, u"sáb Mar"_s, u"7 Marzo"_s, u"2026-01-15 00:00:00"_s, u"2026-09-01 00:00:00"_s}},
        {3, "15/feb/2026", "1 MARCH 2026",
         {u"14 MARCH     2026"_s, u"Saturday"_s, u"sat Mar"_s, u"7 March"_s, u"2026-02-15 00:00:00"_s, u"2026-03-01 00:00:00"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Changes the open connection, so each round replaces the language of the one before. It
        // must come before the statement, which both writes and reads names.
        db->setDateLanguage(c.language);
        // The format decides the shape of a name: upper-case MONTH gives MARÇO, `Mon` gives Mar,
        // `dy` gives sáb, and FM drops the padding. `d - 7` gives the 7th, so `FMDD` also has a
        // leading zero to drop. The accented texts are inserted as literals, which tests names
        // outside ASCII on their way into the statement.
        const QString sql = u"SELECT TO_CHAR(d, 'DD MONTH YYYY'), TO_CHAR(d, 'FMDay'), TO_CHAR(d, 'dy Mon'), TO_CHAR(d - 7, 'FMDD Month'), "
                            "TO_DATE('%1', 'DD/MON/YYYY'), TO_DATE('%2', 'DD MONTH YYYY') "
                            "FROM (SELECT TO_DATE('14/03/2026', 'DD/MM/YYYY') d FROM dual)"_s
                                .arg(QString::fromUtf8(c.abbreviated), QString::fromUtf8(c.named));
        const auto rows = db->execute(sql, {}).rows;
        // An ASSERT, because rows[0] below needs the row to exist. It ends the test, leaving out
        // the remaining languages.
        ASSERT_EQ(rows.size(), 1u);
        std::vector<QString> got;
        for (const Variant& v : rows[0]) got.push_back(text(v));
        EXPECT_EQ(got, c.row);
    }
}

// Oracle's NUMBER is decimal: each expression equals Oracle's answer exactly, not a
// binary neighbour of it.
TEST_P(OnEveryEngine, DecimalArithmeticIsExact) {
    if (GetParam() == EngineKind::Server) SKIP_WITHOUT_SERVER();
    std::unique_ptr<testdb::ServerDatabase> server;
    const std::shared_ptr<Connection> db = openEngine(GetParam(), server);
    // The entries cover sums that cancel to zero, numbers longer than a double can hold, and
    // halves. Halves go away from zero: ROUND(-1250, -2) is -1300, and ROUND(2.675, 2) is 2.68
    // although the nearest double lies below 2.675. MOD takes the sign of its first argument, so
    // MOD(7.5, -2) is 1.5, and a divisor of 0 returns the first argument.
    const struct {
        const char* expression;
        const char* oracle;
    } cases[] = {
        {"2350 - 2349.9 - 0.1", "0"},
        {"0.1 + 0.2", "0.3"},
        {"12.3 - 0.1", "12.2"},
        {"1.005 * 3", "3.015"},
        {"10.015 - 0.005 - 10.01", "0"},
        {"1.1 * 1.1", "1.21"},
        {"7.5 / 2.5", "3"},
        {"0.7 + 0.1 - 0.8", "0"},
        {"3 * 1.001 - 3.003", "0"},
        {"-0.3 + 0.1 * 3", "0"},
        {"1234567.891 + 0.009", "1234567.9"},
        {"12345678901234567890 - 12345678901234567889", "1"},
        {"123456789012345678 + 1", "123456789012345679"},
        {"MOD(10.3, 0.1)", "0"},
        {"MOD(5.5, 1.1)", "0"},
        {"MOD(-7.5, 2)", "-1.5"},
        {"MOD(7.5, -2)", "1.5"},
        {"MOD(2.4, 0)", "2.4"},
        {"MOD(12345678901234567890, 7)", "1"},
        {"ROUND(2.675, 2)", "2.68"},
        {"ROUND(-2.675, 2)", "-2.68"},
        {"ROUND(-1250, -2)", "-1300"},
        {"ROUND(-0.5)", "-1"},
        {"ROUND(123456789012345675, -1)", "123456789012345680"},
        {"TRUNC(-2.679, 2)", "-2.67"},
        {"TRUNC(1289.99, -2)", "1200"},
        {"TRUNC(123456789012345678, -2)", "123456789012345600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        // The engine itself compares, since numberText() would round a small error away: in
        // doubles 2350 - 2349.9 - 0.1 is not 0, and only an equality in SQL shows that. When it
        // fails, the ELSE branch returns the value computed, which then appears in the failure
        // message. Both occurrences of %1 receive the expression.
        const QString sql = u"SELECT CASE WHEN %1 = %2 THEN 'exact' ELSE TO_CHAR(%1) END FROM dual"_s.arg(
            QString::fromLatin1(c.expression), QString::fromLatin1(c.oracle));
        EXPECT_EQ(text(db->execute(sql, {}).rows.at(0).at(0)), u"exact"_s);
    }
    // Equality alone does not show how a long number is written, so this checks that all twenty
    // digits come out, without an exponent or rounded digits.
    EXPECT_EQ(text(db->execute(u"SELECT TO_CHAR(12345678901234567890) FROM dual"_s, {}).rows.at(0).at(0)),
              u"12345678901234567890"_s);
}

// Weights stored with three decimals add up, subtract and multiply as Oracle's do: a
// return of exactly what remains leaves zero, not a hair below it.
TEST_P(OnEveryEngine, StoredWeightsAddUpExactly) {
    if (GetParam() == EngineKind::Server) SKIP_WITHOUT_SERVER();
    std::unique_ptr<testdb::ServerDatabase> server;
    const std::shared_ptr<Connection> db = openEngine(GetParam(), server);
    db->execute(u"CREATE TABLE korva_pcp.peso (id NUMBER(9), kg NUMBER(10,3))"_s);
    // The queries below refer to these by id, which is the position plus one: ids 1 to 3 add up to
    // 0, ids 4 to 6 to 0.6, and all ten to 14.761. A changed or inserted weight changes those
    // totals.
    const double weights[] = {2350, -2349.9, -0.1, 0.1, 0.2, 0.3, 12.345, 0.005, 1.111, 0.7};
    for (size_t i = 0; i < std::size(weights); ++i) {
        // The weights are bound as doubles, unlike the literals of the previous test, so this also
        // covers the way from a binary 2349.9 to the stored decimal.
        db->execute(u"INSERT INTO korva_pcp.peso (id, kg) VALUES (:id, :kg)"_s,
                    {{"ID", ftInteger, static_cast<qint64>(i + 1)}, {"KG", ftFloat, weights[i]}});
    }
    // None of the CASE expressions has an ELSE, so an inexact result is Null and shows as "NULL"
    // in the failure. The first query also asks for `>= 0`, the check that a rest a hair below
    // zero would fail.
    const struct {
        const char* what;
        const char* oracle;  // a query whose every row is 'exact'
    } cases[] = {
        {"the rest after a return", "SELECT CASE WHEN a.kg + b.kg + c.kg >= 0 AND a.kg + b.kg + c.kg = 0 THEN 'exact' END "
                                    "FROM korva_pcp.peso a, korva_pcp.peso b, korva_pcp.peso c "
                                    "WHERE a.id = 1 AND b.id = 2 AND c.id = 3"},
        {"SUM", "SELECT CASE WHEN SUM(kg) = 14.761 THEN 'exact' END FROM korva_pcp.peso"},
        {"SUM of a part", "SELECT CASE WHEN SUM(kg) = 0.6 THEN 'exact' END FROM korva_pcp.peso WHERE id IN (4, 5, 6)"},
        {"AVG", "SELECT CASE WHEN AVG(kg) = 0.2 THEN 'exact' END FROM korva_pcp.peso WHERE id IN (4, 5, 6)"},
        {"a difference", "SELECT CASE WHEN a.kg - b.kg = 0.1 THEN 'exact' END FROM korva_pcp.peso a, korva_pcp.peso b "
                         "WHERE a.id = 6 AND b.id = 5"},
        {"a product", "SELECT CASE WHEN a.kg * b.kg = 0.7777 THEN 'exact' END "
                      "FROM korva_pcp.peso a, korva_pcp.peso b WHERE a.id = 9 AND b.id = 10"},
        {"a running SUM", "SELECT CASE WHEN SUM(kg) OVER (ORDER BY id) = 0.1 THEN 'exact' END "
                          "FROM korva_pcp.peso WHERE id IN (4, 5, 6) AND id < 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rows = db->execute(QString::fromLatin1(c.oracle), {}).rows;
        // Without this an empty result would pass, because the loop below would have nothing to
        // check.
        ASSERT_FALSE(rows.empty());
        for (const auto& row : rows) EXPECT_EQ(text(row.at(0)), u"exact"_s);
    }
}

// A NUMBER(p,s) column stores its value rounded to s decimals, half away from zero, and
// refuses a value with more than p - s digits before the point.
TEST_P(OnEveryEngine, NumberColumnsRoundToTheirScale) {
    if (GetParam() == EngineKind::Server) SKIP_WITHOUT_SERVER();
    std::unique_ptr<testdb::ServerDatabase> server;
    const std::shared_ptr<Connection> db = openEngine(GetParam(), server);
    // `kg` leaves seven digits before the point (10 - 3). `pecas` has no scale, so it holds whole
    // numbers of up to five digits.
    db->execute(u"CREATE TABLE korva_pcp.saldo (id NUMBER(9), kg NUMBER(10,3), pecas NUMBER(5))"_s);
    // Row 1 is there for the UPDATE forms to change; the INSERT forms create row 2.
    db->execute(u"INSERT INTO korva_pcp.saldo (id, kg, pecas) VALUES (1, 0, 0)"_s);
    const char* const kTooLarge = "ORA-01438: value larger than specified precision allowed for this column";
    // Rounding comes before the check of the size. 9999999.9996 has only seven digits before the
    // point, but at three decimals it becomes 10000000.000, which has eight and is refused. In the
    // same way -99999.4 becomes -99999 and fits into NUMBER(5).
    const struct {
        const char* column;
        const char* value;
        const char* oracle;  // the value stored, or the error
    } cases[] = {
        {"kg", "12.3 - 0.1", "12.2"},
        {"kg", "1.2345", "1.235"},
        {"kg", "-1.2345", "-1.235"},
        {"kg", "1.23449", "1.234"},
        {"kg", "1234567.8915", "1234567.892"},
        {"kg", ":p", "0.3"},
        {"kg", "12345678", kTooLarge},
        {"kg", "9999999.9996", kTooLarge},
        {"pecas", "2.5", "3"},
        {"pecas", "-99999.4", "-99999"},
        {"pecas", "123456", kTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QString column = QString::fromLatin1(c.column);
        const QString value = QString::fromLatin1(c.value);
        // In doubles 0.1 + 0.2 lies slightly above 0.3, so the `:p` case passes only when a bound
        // value is rounded to the column's scale as well.
        const std::vector<BindValue> params = {{"P", ftFloat, 0.1 + 0.2}};
        // A whole row of the table: id, kg, pecas.
        const QString row = column == u"kg"_s ? u"2, %1, 0"_s.arg(value) : u"2, 0, %1"_s.arg(value);
        // The same value goes in by seven routes: with and without a column list, from VALUES and
        // from SELECT, and by a plain or a parenthesized SET. The rule belongs to the column, so
        // each route must round and refuse alike. For `kg` and 1.2345 the whole-row forms store
        // "2, 1.2345, 0".
        const struct {
            QString sql;
            // Tells the query after the store which row to read: 2 for the inserts, 1 for the
            // updates.
            int id;  // the row it stores
        } stores[] = {
            {u"INSERT INTO korva_pcp.saldo (id, %1) VALUES (2, %2)"_s.arg(column, value), 2},
            {u"INSERT INTO korva_pcp.saldo (id, %1) SELECT 2, %2 FROM dual ORDER BY 1"_s.arg(column, value), 2},
            {u"UPDATE korva_pcp.saldo SET %1 = %2 WHERE id = 1"_s.arg(column, value), 1},
            {u"INSERT INTO korva_pcp.saldo VALUES (%1)"_s.arg(row), 2},
            {u"INSERT INTO korva_pcp.saldo SELECT %1 FROM dual"_s.arg(row), 2},
            {u"UPDATE korva_pcp.saldo SET (%1, id) = (SELECT %2, id FROM dual) WHERE id = 1"_s.arg(column, value), 1},
            {u"UPDATE korva_pcp.saldo SET id = 1, (%1) = (SELECT %2 FROM dual) WHERE id = 1"_s.arg(column, value), 1},
        };
        for (const auto& [store, id] : stores) {
            SCOPED_TRACE(store.toStdString());
            // Removes the row of an earlier INSERT form, so that the one read back comes from the
            // current statement. After an UPDATE form or a refused store there may be nothing to
            // delete, which is no error.
            db->execute(u"DELETE FROM korva_pcp.saldo WHERE id = 2"_s);
            try {
                // Only the `:p` case has a placeholder; the other values are part of the SQL text
                // and run without binds.
                db->execute(store, value == u":p"_s ? params : std::vector<BindValue>{});
                // Reads the value back and also compares it in SQL. The text alone passes through
                // fifteen digits in numberText() and could make a value beside 1.235 look right.
                const QString read = u"SELECT %1, CASE WHEN %1 = %2 THEN 'exact' END FROM korva_pcp.saldo "
                                     "WHERE id = %3"_s.arg(column, QString::fromLatin1(c.oracle), QString::number(id));
                const auto row = db->execute(read, {}).rows.at(0);
                EXPECT_EQ(text(row.at(0)), QString::fromLatin1(c.oracle));
                EXPECT_EQ(text(row.at(1)), u"exact"_s);
            } catch (const DatabaseError& e) {
                // Serves both kinds of case. A refusal must begin with the ORA-01438 text and may
                // continue after it; where a number is expected, an error message does not begin
                // with that number and so fails.
                EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(c.oracle))) << e.message().toStdString();
            }
        }
    }
}

// Codes longer than a double carries (an SSCC has 18 digits) come back as stored and are
// found by their value.
TEST_P(OnEveryEngine, LongNumbersComeBackAsStored) {
    if (GetParam() == EngineKind::Server) SKIP_WITHOUT_SERVER();
    std::unique_ptr<testdb::ServerDatabase> server;
    const std::shared_ptr<Connection> db = openEngine(GetParam(), server);
    db->execute(u"CREATE TABLE korva_pcp.caixa_sscc (id NUMBER(9), sscc NUMBER(18))"_s);
    int id = 0;
    // Beyond 2^53, about 9.0e15, a double cannot hold every whole number. These three would change
    // on the way: 999999999999999999 would become 1000000000000000000, and 100000000000000001
    // would lose its final 1.
    for (const char* sscc : {"378912345000000017", "999999999999999999", "100000000000000001"}) {
        SCOPED_TRACE(sscc);
        const QString value = QString::fromLatin1(sscc);
        // The code is written into the statement as a literal, so no double stands between the
        // text here and the column. Ids start at 1 because of the pre-increment.
        db->execute(u"INSERT INTO korva_pcp.caixa_sscc (id, sscc) VALUES (%1, %2)"_s.arg(++id).arg(value));
        // TO_CHAR brings the code back as text, since text() would pass a number through a double.
        // The condition tests the second promise, finding the row by its exact value.
        const auto rows = db->execute(u"SELECT TO_CHAR(sscc) FROM korva_pcp.caixa_sscc WHERE sscc = %1"_s.arg(value)).rows;
        // Exactly one row: none would mean the literal and the stored value differ, and more would
        // mean that different codes compare as equal.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(text(rows[0].at(0)), value);
    }
}

// Runs each TEST_P above once for each kind listed. A new EngineKind has to be added here, and it
// also needs its own branch in openEngine() and its own name below, since both treat whatever is
// not Embedded as the server.
INSTANTIATE_TEST_SUITE_P(Engines, OnEveryEngine, testing::Values(EngineKind::Embedded, EngineKind::Server),
                         [](const testing::TestParamInfo<EngineKind>& info) {
                             // The name ends the full test name, so a gtest filter ending in
                             // "/Embedded" runs one engine alone. Names must be unique within the
                             // suite and made of letters, digits and underscores.
                             return info.param == EngineKind::Embedded ? "Embedded" : "Server";
                         });

}  // namespace

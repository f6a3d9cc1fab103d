// The module's own statement texts run unchanged on the host database.

#include <gtest/gtest.h>


#include "hostdb/demoplant.h"
#include "hostdb/hostdb.h"
#include "enginedatabase.h"
#include "queryhelpers.h"

namespace {

using namespace hostdbtest;
using namespace platform::db;
using platform::DateTime;
namespace demo = hostdb::demo;

// Runs SQL statement texts on each engine and checks row counts, first values and what the tables
// hold afterwards. DemoSession supplies the connection: open must run before db is used, and it
// also selects company 1, which company-dependent statements read back. VerbatimStatement takes
// its statements from one table and pairs them with the engines, so a plain statement needs only a
// new table row. HostStatements holds the scenarios that need several statements in order.
// Expected dates derive from kToday, read once, so the cases compare against the same day.
const DateTime kToday = today();
// The demo's first stored box: sequence value 1, the conveyor line's factory code 7.
const QString kFirstBox = QStringLiteral("00000001007");

// The demo plant on the engine, in company 1.
class DemoSession {
protected:
    // Opens the engine's database and then sets the session's company through the package call.
    // The company is session state, so this block has to run on the same connection as the
    // statements that follow; the EmpresaAtual case expects to read "1" back from it.
    void open(Engine engine)
    {
        db = database.open(engine, true);
        db->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"),
                    {{QStringLiteral("empresa"), ftFloat, 1.0}});
    }
    // Declared before db on purpose of order: members are destroyed in reverse, so the fixture
    // lets go of its connection before the database object ends.
    EngineDatabase database;
    std::shared_ptr<Connection> db;
};

class HostStatements : public DemoSession, public ::testing::TestWithParam<Engine> {
protected:
    // The availability check stands before open, because open needs the engine to be present in
    // this run.
    void SetUp() override
    {
        SKIP_UNLESS_AVAILABLE(GetParam());
        open(GetParam());
    }
};

// One row of the statement table: a text, its binds and the expected outcome. The name also
// becomes part of the test's name, so two rows must not share one.
struct StatementCase {
    const char* name;
    QString sql;
    std::vector<BindValue> params;
    qint64 rows;        // rows returned, or rows changed by DML; -1 for a block
    // Null and empty differ here: {} leaves the string null and skips the check, while an empty
    // but non-null string would be compared.
    QString firstValue; // text of the first column of the first row; not checked when null
};

// The two helpers fix the bind type: text is ftString and number is ftFloat, even for whole-number
// ids. A case that needs ftInteger or ftDate writes its BindValue out in full.
BindValue text(const char* name, const QString& value) { return {QString::fromLatin1(name), ftString, value}; }
BindValue number(const char* name, double value) { return {QString::fromLatin1(name), ftFloat, value}; }

// Builds the table of cases. The texts keep their odd spacing, mixed case and embedded comments,
// since the point is that they run as they stand; tidying one would test a different statement.
// Lines joined through lines() belong to a single statement.
std::vector<StatementCase> verbatimStatements()
{
    // The lot number looked up is the day written as digits, so 5 March 2024 gives 20240305. It
    // follows kToday and cannot be a literal.
    const QString lot = kToday.date().toString(QStringLiteral("yyyyMMdd"));
    // Some expectations need working out. The alphanumeric id counts in base 36: 1295 = 35 * 36 +
    // 35, two digits of Z, padded with zeros to the requested width 7 as 00000ZZ. Binds named "1"
    // serve the :1 marker. The layout use stamp binds ID_LAYOUT_EXP to :id_layout_exp, so names
    // must match without regard to case. Zero is a real expectation, for instance for the unknown
    // station or the shelf update that finds no slot. Sequence and clock cases leave the first
    // value unchecked.
    return {
        {"NomeEmpresa", QStringLiteral("select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"),
         {number("empresa", 1)}, 1, QString::fromUtf8(demo::kCompanyName)},
        {"EmpresaAtual", QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual"), {}, 1,
         QStringLiteral("1")},
        {"DataHoraServidor", QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"), {}, 1, {}},
        {"ProximaSequencia", QStringLiteral("SELECT KORVA_PCP.SQ_NUMERO_CAIXA.NEXTVAL SEQUENCIAL FROM DUAL"), {}, 1, {}},
        {"ImprimirLayout resolution",
         lines({"select B.RESOLUCAO_IMPRESSORA_ZEBRA", "from korva_pcp.parametro_balanca b",
                "where b.codigo_empresa = :codigo_empresa", "and b.estacao = :estacao"}),
         {{QStringLiteral("codigo_empresa"), ftInteger, 1}, text("estacao", QString::fromLatin1(demo::kStation300))},
         1, QStringLiteral("2")},
        {"ImprimirLayout resolution of an unknown station",
         lines({"select B.RESOLUCAO_IMPRESSORA_ZEBRA", "from korva_pcp.parametro_balanca b",
                "where b.codigo_empresa = :codigo_empresa", "and b.estacao = :estacao"}),
         {{QStringLiteral("codigo_empresa"), ftInteger, 1}, text("estacao", QStringLiteral("OUTRA"))}, 0, {}},
        {"ImprimirLayout layout",
         lines({"SELECT L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300dpi, L.LAYOUT_ETIQUETA_600dpi",
                "FROM KORVA_VEN.LAYOUT_EXP L", "WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT_EXP", "AND L.NOVO_LAYOUT = 1"}),
         {number("ID_LAYOUT_EXP", demo::kLayoutProduct)}, 1, {}},
        {"ImprimirLayout skips an older layout",
         lines({"SELECT L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300dpi, L.LAYOUT_ETIQUETA_600dpi",
                "FROM KORVA_VEN.LAYOUT_EXP L", "WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT_EXP", "AND L.NOVO_LAYOUT = 1"}),
         {number("ID_LAYOUT_EXP", demo::kLayoutOlder)}, 0, {}},
        {"MAQUINA lookup",
         QStringLiteral("SELECT ID_PARAMETRO_BALANCA FROM KORVA_PCP.PARAMETRO_BALANCA WHERE upper(ESTACAO) = :1"),
         {text("1", QString::fromLatin1(demo::kStation600))}, 1, QStringLiteral("3")},
        {"CODIGO_EMPRESA lookup",
         QStringLiteral("SELECT CODIGO_EMPRESA FROM KORVA_PCP.LINHA_PRODUCAO WHERE ID_LINHA_PRODUCAO = :1"),
         {text("1", QStringLiteral("3"))}, 1, QStringLiteral("2")},
        {"language lookup with a condition",
         lines({"SELECT DESCRICAO FROM KORVA_VEN.PRODUTO_PCP WHERE SEQUENCIAL_PRODUTO = :1", "AND (ID_IDIOMA = 2)"}),
         {text("1", QStringLiteral("1001"))}, 1, QStringLiteral("PICAÑA BOVINA REFRIGERADA")},
        {"order lookup", QStringLiteral("SELECT ID_TABELA_PCP FROM KORVA_PCP.TABELA_PCP WHERE ID_TABELA_PCP = :1"),
         {text("1", QStringLiteral("501"))}, 1, QStringLiteral("501")},
        {"lot lookup", QStringLiteral("SELECT Numero_Lote FROM KORVA_PCP.PARAMETRO_LOTE WHERE Numero_Lote = :1"),
         {text("1", lot)}, 1, lot},
        {"GerarNumeroCaixa factory code",
         QStringLiteral(" select /*PRG #8214*/         lp.codigo_fabrica    from korva_pcp.linha_producao lp  "
                        " where lp.id_linha_producao = :id_linha_producao "),
         {number("id_linha_producao", demo::kLineConveyor)}, 1, QStringLiteral("7")},
        {"GerarNumeroCaixa picture",
         QStringLiteral(" select /*PRG #8214*/ p.*,         e.sif,         p.imprime_empresa    from "
                        "korva_pcp.parametro_numero_etiqueta p,         korva_fis.empresa e   where "
                        "p.codigo_empresa = e.codigo_empresa      and e.codigo_empresa = :codigo_empresa "),
         {number("codigo_empresa", 1)}, 1, QStringLiteral("1")},
        {"stock look-ahead",
         QStringLiteral("SELECT /*PRG #8214*/ NVL(dias_futuros_estoque,0) dias_futuros_estoque   FROM "
                        "korva_ven.produto pr,        korva_mat.almoxarifado a,        "
                        "korva_mat.parametro_materiais p  WHERE p.codigo_empresa      = a.codigo_empresa    "
                        "AND a.codigo_almoxarifado = pr.codigo_almoxarifado    AND pr.codigo_produto     = "
                        ":codigo_produto"),
         {text("codigo_produto", QString::fromLatin1(demo::kProductPicanhaCode))}, 1, QStringLiteral("2")},
        {"order started",
         QStringLiteral("SELECT /*PRG #8214*/ substr(korva_pcp.pkg_historico_horas_tabela_pcp.situacao_tabela_pcp("
                        ":id_tabela_pcp),1,30) situacao FROM dual"),
         {number("id_tabela_pcp", demo::kProgrammeConveyorToday)}, 1, QStringLiteral("Iniciada")},
        {"order not started",
         QStringLiteral("SELECT /*PRG #8214*/ substr(korva_pcp.pkg_historico_horas_tabela_pcp.situacao_tabela_pcp("
                        ":id_tabela_pcp),1,30) situacao FROM dual"),
         {number("id_tabela_pcp", demo::kProgrammePiecesToday)}, 1, QStringLiteral("Não Iniciada")},
        {"item close",
         lines({" update /*PRG #8214*/ korva_pcp.item_tabela_pcp ", "    set situacao = 'C' ",
                "  where id_item_tabela_pcp = :id_item_tabela_pcp ", "    and sequencial_produto = :sequencial_produto "}),
         {number("id_item_tabela_pcp", 5011), number("sequencial_produto", demo::kProductPicanha)}, 1, {}},
        {"automatic production id",
         QStringLiteral(" select korva_pcp.sq_producao_automatica.nextval id_producao_automatica from dual"), {}, 1, {}},
        {"second-copy mark",
         lines({" update /*PRG #8214*/ korva_pcp.lote_entrada ", "    set segunda_via = 1 ",
                "  where numero_caixa = :numero_caixa "}),
         {text("numero_caixa", kFirstBox)}, 1, {}},
        {"second-copy log",
         lines({" INSERT INTO KORVA_PCP.SEGUNDA_VIA ( ", " ID_LOTE_ENTRADA, ", " ID_MOTIVO_SEGUNDA_VIA, ", " ESTACAO) ",
                " VALUES ( ", " :ID_LOTE_ENTRADA, ", " :ID_MOTIVO_SEGUNDA_VIA, ", " :ESTACAO) "}),
         {number("ID_LOTE_ENTRADA", 1), number("ID_MOTIVO_SEGUNDA_VIA", 2), text("ESTACAO", QStringLiteral("BALANCA01"))},
         1, {}},
        {"internal labels",
         lines({"Begin", "UPDATE KORVA_PCP.ETIQUETA_INTERNA", "SET ID_LOTE_ENTRADA  = :id_lote_entrada",
                "WHERE ID_ETIQUETA_INTERNA = :ID_ETIQUETA_INTERNA;", "END;"}),
         {number("id_lote_entrada", 1), number("ID_ETIQUETA_INTERNA", 1)}, -1, {}},
        {"shelf slot freed",
         lines({" UPDATE /*PRG #8214*/ korva_pcp.item_prateleira ", "    SET id_lote_entrada = null ",
                "  WHERE id_lote_entrada = :id_lote_entrada "}),
         {number("id_lote_entrada", 1)}, 0, {}},
        {"commit block", lines({"Begin     ", "  commit; ", "End;      "}), {}, -1, {}},
        {"alphanumeric id",
         QStringLiteral(" select korva_pcp.sequence_alphanumerico(:p_sequencia,7) sequencia from dual "),
         {number("p_sequencia", 1295)}, 1, QStringLiteral("00000ZZ")},
        {"quantity rows",
         lines({"select numero,", "       chave,", "       0 gerar,", "       caracter situacao ",
                "  from korva.clausula_in t"}),
         {}, 0, {}},
        {"scratch table emptied", QStringLiteral("delete from korva.clausula_in  "), {}, 0, {}},
        {"layout state",
         lines({"select l.id_layout_exp, l.id_idioma,", "       l.ativo", "  from korva_ven.layout_exp l",
                " where l.id_layout_exp  = :id_layout_exp"}),
         {number("id_layout_exp", demo::kLayoutInactive)}, 1, QStringLiteral("104")},
        {"piece rows reset",
         lines({" update korva_pcp.produto_pecas set quantidade_etiquetas = 0 ",
                " where sequencial_produto      = :sequencial_produto",
                " and trunc(data_programacao)  <> :data_programacao   "}),
         {number("sequencial_produto", demo::kProductFigado), {QStringLiteral("data_programacao"), ftDate, kToday}},
         2, {}},
        {"rights",
         QStringLiteral("SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, NVL(korva.pkg_korva.get_NO_UPDATE,0) "
                        "NO_UPDATE, NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL"),
         {}, 1, QStringLiteral("0")},
        {"error translation", QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual"),
         {text("1", QStringLiteral("ORA-00001: unique constraint (KORVA_PCP.PK_LOTE_ENTRADA) violated"))}, 1,
         QStringLiteral("Registro já existe!")},
        {"layout use stamp",
         lines({" begin ", "   korva_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); ", " end; "}),
         {number("ID_LAYOUT_EXP", demo::kLayoutProduct)}, -1, {}},
    };
}

// The same session as HostStatements, but the parameter is a pair of engine and statement, so it
// needs a fixture of its own.
class VerbatimStatement : public DemoSession,
                          public ::testing::TestWithParam<std::tuple<Engine, StatementCase>> {
protected:
    // Element 0 of the parameter is the engine; the statement in element 1 is left to the test
    // body.
    void SetUp() override
    {
        SKIP_UNLESS_AVAILABLE(std::get<0>(GetParam()));
        open(std::get<0>(GetParam()));
    }
};

TEST_P(VerbatimStatement, RunsWithItsParameters)
{
    const StatementCase& c = std::get<1>(GetParam());
    // A statement that the engine rejects with an exception fails the case here, before any
    // expectation is reached.
    const ResultSet result = db->execute(c.sql, c.params);
    // The presence of columns, not of rows, tells a query from DML. The unknown-station select has
    // columns and no rows and so counts 0 rows, while the item close has no columns and counts its
    // 1 changed row.
    const qint64 count = result.columns.empty() ? result.rowsAffected : static_cast<qint64>(result.rows.size());
    // Blocks carry -1, as they have no count to compare; such a case only requires that execute
    // returns.
    if (c.rows >= 0) {
        EXPECT_EQ(count, c.rows);
    }
    if (!c.firstValue.isNull()) {
        // This must be an ASSERT: it leaves the test when there is no row, and the next line calls
        // front(), which is undefined on an empty container.
        ASSERT_FALSE(result.rows.empty());
        // Values are compared as text, whatever the column's type, so the table gives the numeric
        // factory code 7 as "7".
        EXPECT_EQ(result.rows.front().front().toText(), c.firstValue);
    }
}

// Combine makes the full product, so each statement runs once per engine. The lambda names the
// cases, and GoogleTest requires those names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Parts, VerbatimStatement, ::testing::Combine(kEngines, ::testing::ValuesIn(verbatimStatements())),
                         [](const auto& info) {
                             std::string name = std::get<1>(info.param).name;
                             for (char& ch : name) {
                                 // GoogleTest accepts only letters, digits and underscores in a
                                 // name: "second-copy mark" becomes second_copy_mark. Two case
                                 // names that differ only in punctuation would collide. The cast
                                 // is needed because isalnum is undefined for negative char
                                 // values.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             // The engine's name keeps the same statement apart on different
                             // engines.
                             return name + '_' + engineName(std::get<0>(info.param));
                         });

TEST_P(HostStatements, SessionHandoffReadsPrefixedRowsInOrderAndDeletesThem)
{
    // The values go in as binds, so the asterisks in the names reach the table as plain text.
    const QString insert = QStringLiteral(
        "insert into korva.korva_session (name, c_value, n_value) values (:name, :c_value, :n_value)");
    // The last element of each tuple is the n_value to sort by. The rows are inserted out of that
    // order, 2 then 1, so reading them back as inserted would fail. The XBDE row has the lowest
    // value, 0, and would come first if the leading asterisk of the pattern matched other
    // characters.
    const std::vector<std::tuple<QString, QString, double>> rows{
        {QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 2},
        {QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("5"), 1},
        {QStringLiteral("XBDE*OTHER"), QStringLiteral("9"), 0},
    };
    for (const auto& [name, value, order] : rows)
        db->execute(insert, {text("name", name), text("c_value", value), number("n_value", order)});

    // In a LIKE pattern the asterisk is an ordinary character and only % is a wildcard, so two of
    // the three rows qualify.
    const ResultSet read =
        db->execute(QStringLiteral("select * from korva.korva_session where name like '*BDE*%' order by n_value"));
    // Stops the test on a wrong count, because the lines below index rows 0 and 1.
    ASSERT_EQ(read.rows.size(), 2u);
    // With select * the position of a column depends on the table, so it is looked up by name.
    EXPECT_EQ(read.rows[0][column(read, QStringLiteral("NAME"))].toText(), QStringLiteral("*BDE*DEFAULT COMPANY"));
    EXPECT_EQ(read.rows[1][column(read, QStringLiteral("C_VALUE"))].toText(), QStringLiteral("2"));

    // The delete has no FROM, a form Oracle's SQL allows and the engine has to accept too.
    db->execute(QStringLiteral("delete korva.korva_session where name like '*BDE*%'"));
    // The row outside the prefix must survive, which shows that the delete used the pattern and
    // did not clear the table.
    EXPECT_EQ(firstValue(*db, QStringLiteral("select name from korva.korva_session")).toText(),
              QStringLiteral("XBDE*OTHER"));
}

TEST_P(HostStatements, CompanyLogoIsABitmapOfTheCurrentCompany)
{
    // The company comes from a function call inside the WHERE clause. The same text therefore
    // returns a different row once the session's company changes, and it is run twice for that
    // reason.
    const QString sql = lines({"SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA", " WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA"});
    const ResultSet result = db->execute(sql);
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.columns.front().type, ftBlob);
    // A Windows bitmap file begins with the two characters BM, so this checks the content of the
    // blob and not just its type.
    EXPECT_TRUE(result.rows.front().front().toText().startsWith(QStringLiteral("BM")));

    // Switches only the session's company; the statement text stays the same.
    db->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"), {number("empresa", demo::kOtherCompany)});
    // The other company has a row with a null logo, so the outcome is a null value and not an
    // empty result.
    EXPECT_TRUE(db->execute(sql).rows.front().front().isNull());
}

TEST_P(HostStatements, ServerTimeKeepsItsQuotedName)
{
    // A quoted alias keeps its case, while an unquoted one is folded to upper case. Code that
    // looks the column up as Data depends on this.
    const ResultSet result = db->execute(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    EXPECT_EQ(result.columns.front().name, QStringLiteral("Data"));
    // SYSDATE carries a time of day, so the column must be typed as a date with time and not as a
    // plain date.
    EXPECT_EQ(result.columns.front().type, ftDateTime);
}

TEST_P(HostStatements, EverySequenceHandsOutIncreasingValues)
{
    // The names mix upper and lower case because unquoted identifiers have to resolve either way.
    for (const char* name : {"KORVA_PCP.SQ_NUMERO_CAIXA", "korva_pcp.sq_lote_entrada", "KORVA_PCP.SQ_LOTE_ENTRADA_LOTE_ABATE",
                             "korva_pcp.sq_producao_automatica", "korva_pcp.sq_pre_etiqueta", "KORVA_PCP.SQ_PRODUTO_PECAS"}) {
        const QString sql = QStringLiteral("SELECT %1.NEXTVAL SEQUENCIAL FROM DUAL").arg(QString::fromLatin1(name));
        // The first value is taken as found, as the demo data may already have used some numbers.
        const double first = firstValue(*db, sql).toNumber();
        // The second call must give exactly one more, say 13 after 12; a gap or a repeat fails.
        // The sequence's name is added to the message because all of them share this line.
        EXPECT_EQ(firstValue(*db, sql).toNumber(), first + 1) << name;
    }
}

// The box insert with every column, in the order and with the value expressions the
// box record uses.
TEST_P(HostStatements, BoxRecordInsertStoresDaysAndNulls)
{
    // Three tenths of a day is 07:12. The time of day is there so that the trunc in the insert has
    // something to remove.
    const DateTime morning(kToday.days() + 0.3);
    // One untyped null serves all the empty columns; the bind's type comes from the field type
    // beside it.
    const Variant none = Variant::null();
    // Each entry holds the column, its value expression, the bind type and a sample. The marker in
    // the expression must carry the column's name, since the bind is named after the column. Only
    // some dates are wrapped in trunc: data_abate and data_congelamento are bound as ftDate
    // without it. The space inside trunc(:data_impressa ) must not become part of the marker's
    // name.
    const std::vector<std::tuple<const char*, const char*, FieldType, Variant>> columns{
        {"id_lote_entrada", ":id_lote_entrada", ftFloat, 900.0},
        {"numero_caixa", ":numero_caixa", ftString, QStringLiteral("00000900007")},
        {"data_producao", "trunc(:data_producao)", ftDateTime, morning},
        {"sequencial_produto", ":sequencial_produto", ftFloat, demo::kProductPicanha},
        {"peso", ":peso", ftFloat, 20.125},
        {"tipo_movimento", ":tipo_movimento", ftFloat, 1.0},
        {"especie_movimento", ":especie_movimento", ftString, QStringLiteral("E")},
        {"id_parametro_lote", ":id_parametro_lote", ftFloat, 2.0},
        {"data_validade", "trunc(:data_validade)", ftDateTime, DateTime(morning.days() + 30)},
        {"quantidade", ":quantidade", ftInteger, 12},
        {"tipo_embalagem", ":tipo_embalagem", ftFloat, none},
        {"tara_total", ":tara_total", ftFloat, 0.85},
        {"reimpressao", ":reimpressao", ftInteger, 0},
        {"producao", ":producao", ftInteger, 1},
        {"reprocessamento", ":reprocessamento", ftInteger, 0},
        {"tara_embalagem", ":tara_embalagem", ftFloat, 0.15},
        {"tara_caixa", ":tara_caixa", ftFloat, 0.7},
        {"id_tabela_pcp", ":id_tabela_pcp", ftFloat, demo::kProgrammeConveyorToday},
        {"id_idioma", ":id_idioma", ftFloat, 1.0},
        {"id_item_tabela_pcp", ":id_item_tabela_pcp", ftFloat, 5011.0},
        {"data_impressa", "trunc(:data_impressa )", ftDateTime, morning},
        {"data_abate", ":data_abate", ftDate, DateTime(kToday.days() - 2)},
        {"id_lote_anterior", ":id_lote_anterior", ftFloat, none},
        {"data_congelamento", ":data_congelamento", ftDate, none},
        {"sexo", ":sexo", ftString, QStringLiteral("M")},
        {"codigo_sif", ":codigo_sif", ftString, QString::fromLatin1(demo::kCompanySif)},
        {"id_local_producao", ":id_local_producao", ftFloat, none},
        {"id_linha_producao", ":id_linha_producao", ftFloat, demo::kLineConveyor},
        {"id_ordem_venda", ":id_ordem_venda", ftFloat, none},
        {"sequencial_pedido", ":sequencial_pedido", ftFloat, none},
        {"id_pallet", ":id_pallet", ftFloat, none},
        {"nome_terminal", ":nome_terminal", ftString, QStringLiteral("BALANCA01")},
        {"peso_padrao_real", ":peso_padrao_real", ftFloat, none},
        {"ID_PROCESSO", ":ID_PROCESSO", ftFloat, none},
        {"AGRUPARPROCESSO", ":AGRUPARPROCESSO", ftString, QString()},
        {"UTILIZA_PROCESSO_PRODUCAO", ":UTILIZA_PROCESSO_PRODUCAO", ftFloat, 0.0},
        {"QTDE_VARA", ":QTDE_VARA", ftFloat, 0.0},
        {"ID_RECIPIENTE_INDUSTRIAL", ":ID_RECIPIENTE_INDUSTRIAL", ftFloat, none},
        {"TARA_TOTAL_VARA", ":TARA_TOTAL_VARA", ftFloat, 0.0},
        {"PESO_RECIPIENTE", ":PESO_RECIPIENTE", ftFloat, 0.0},
        {"ID_RECEPCAO_ORIGEM", ":ID_RECEPCAO_ORIGEM", ftFloat, none},
        {"ID_RASTREIO_ORIGEM", ":ID_RASTREIO_ORIGEM", ftFloat, none},
    };
    // Names and expressions are filled in the same pass, so the nth column always meets the nth
    // value in the finished text.
    QStringList names, values;
    std::vector<BindValue> params;
    for (const auto& [name, value, type, sample] : columns) {
        names << QString::fromLatin1(name);
        values << QString::fromLatin1(value);
        // The bind takes the bare column name, without the colon that the expression has.
        params.push_back({QString::fromLatin1(name), type, sample});
    }
    // Yields INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, ...) VALUES
    // (:id_lote_entrada, :numero_caixa, ...), with the comment kept between INTO and the table
    // name.
    const QString insert = QStringLiteral(" INSERT INTO /*PRG #8214*/ korva_pcp.lote_entrada ") + QLatin1Char('(') +
                           names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                           values.join(QStringLiteral(", ")) + QLatin1Char(')');
    EXPECT_EQ(db->execute(insert, params).rowsAffected, 1);

    // Reads back the row under the literal id 900 given in the samples. The chosen columns cover
    // truncated dates, a fraction, an integer and a null.
    const ResultSet stored = db->execute(
        QStringLiteral("select data_producao, data_impressa, data_validade, peso, quantidade, id_processo "
                       "from korva_pcp.lote_entrada where id_lote_entrada = 900"));
    ASSERT_EQ(stored.rows.size(), 1u);
    const auto& row = stored.rows.front();
    // Equality with kToday holds only if 07:12 was cut off; the stored value would otherwise be
    // 0.3 days later.
    EXPECT_EQ(row[0].toDateTime(), kToday);
    EXPECT_EQ(row[1].toDateTime(), kToday);
    // The sample was 07:12 thirty days ahead, and after trunc the bare day remains.
    EXPECT_EQ(row[2].toDateTime(), DateTime(kToday.days() + 30));
    // 20.125 is 20 and one eighth, which a double holds exactly, so a difference would come from
    // storing or reading.
    EXPECT_DOUBLE_EQ(row[3].toNumber(), 20.125);
    EXPECT_EQ(row[4].toInteger(), 12);
    // A null bound with a numeric type has to come back as null and not as 0.
    EXPECT_TRUE(row[5].isNull());
}

TEST_P(HostStatements, PreLabelInsertRecordsUserAndTime)
{
    // Ten columns but eight binds: the user and the creation time are the database's own user and
    // sysdate, evaluated as the row is inserted.
    const QString insert = lines({"insert into korva_pcp.pre_etiqueta ", "(id_pre_etiqueta,         ",
                                  " usuario_criacao,         ", " data_criacao,            ",
                                  " sequencial_produto,      ", " id_familia_rendimento,   ",
                                  " id_linha_producao,       ", " pecas,                   ",
                                  " quantidade_pecas,        ", " id_alfa,                 ",
                                  " id_tabela_pcp    )       ", " values                   ",
                                  " (:seq,                   ", "  user,                   ",
                                  "  sysdate,                ", "  :sequencial_produto,    ",
                                  "  :id_familia_rendimento, ", "  :id_linha_producao,     ",
                                  "  :pecas,                 ", "  :quantidade_pecas,      ",
                                  "  :id_alfa,               ", "  :id_tabela_pcp    )     "});
    // The id is drawn before the insert because it is needed twice, as :seq and again to find the
    // row.
    const double id = firstValue(*db, QStringLiteral("SELECT korva_pcp.sq_pre_etiqueta.NEXTVAL SEQUENCIAL FROM DUAL")).toNumber();
    // id_alfa is bound as a text without content, to see what the column stores for it.
    db->execute(insert, {number("seq", id), number("sequencial_produto", demo::kProductLingua),
                         number("id_familia_rendimento", demo::kFamilyOffal), number("id_linha_producao", demo::kLinePieces),
                         number("pecas", 8), number("quantidade_pecas", 8), text("id_alfa", QString()),
                         number("id_tabela_pcp", demo::kProgrammeOffalToday)});

    // trunc drops the clock time that sysdate put in, which the test cannot know, and leaves a day
    // to compare with kToday.
    const ResultSet stored = db->execute(
        QStringLiteral("select usuario_criacao, trunc(data_criacao), id_alfa, quantidade_pecas "
                       "from korva_pcp.pre_etiqueta where id_pre_etiqueta = :id"),
        {number("id", id)});
    ASSERT_EQ(stored.rows.size(), 1u);
    // The name comes from the session's user; the test binds no user.
    EXPECT_EQ(stored.rows[0][0].toText(), QStringLiteral("OPERADOR"));
    EXPECT_EQ(stored.rows[0][1].toDateTime(), kToday);
    // Oracle stores a text of length zero as null, so the empty id_alfa must read back as null.
    EXPECT_TRUE(stored.rows[0][2].isNull());
    EXPECT_EQ(stored.rows[0][3].toInteger(), 8);
}

TEST_P(HostStatements, InconsistencyBlocksFillListAndEmptyTheTable)
{
    // Puts one entry on the pending list. It reaches the table only through the block below.
    hostdb::addPendingInconsistency(*db, {1, kToday, 77, QStringLiteral("NFE"), QStringLiteral("123"),
                                          QStringLiteral("Conta contábil não encontrada")});
    // Writes the pending entries into the table. Nothing is passed in, so the list must be kept
    // between the two calls.
    db->execute(QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));

    // The statement adds a shortened description to all the table's columns, so both the star and
    // the extra column must work in one select list.
    const QString listing = QStringLiteral(
        "select i.*, substr(i.descricao_erro, 1, 250) descricao from KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO i "
        "order by i.data, i.especie");
    const ResultSet listed = db->execute(listing);
    ASSERT_EQ(listed.rows.size(), 1u);
    EXPECT_EQ(listed.rows[0][column(listed, QStringLiteral("DESCRICAO"))].toText(),
              QStringLiteral("Conta contábil não encontrada"));
    // 77 is the key given to the pending entry above, and it shows that the entry's own data was
    // written.
    EXPECT_EQ(listed.rows[0][column(listed, QStringLiteral("CHAVE"))].toNumber(), 77);

    // One block does two separate things: the package call resets the pending list, and the DELETE
    // empties the table.
    db->execute(QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
                               "DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    EXPECT_TRUE(db->execute(listing).rows.empty());
    // An empty table after the DELETE says nothing about the pending list. Writing the list once
    // more does: an entry still pending would reappear in the listing.
    db->execute(QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    EXPECT_TRUE(db->execute(listing).rows.empty()) << "the reset forgets the pending list";
}

// These cases take the engine alone as parameter, so the shared name function is enough.
INSTANTIATE_TEST_SUITE_P(Engines, HostStatements, kEngines, engineTestName);

}  // namespace

// The demo plant is consistent: what a line points at exists, layouts take only the
// label vocabulary and fill every column they select.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <latch>
#include <thread>
#include <map>

#include "hostdb/demoplant.h"
#include "hostdb/hostdb.h"
#include "platform/db/errors.h"
#include "platform/db/param.h"
#include "enginedatabase.h"
#include "queryhelpers.h"

namespace {

using namespace hostdbtest;
using namespace platform::db;
using platform::DateTime;
namespace demo = hostdb::demo;

const DateTime kToday = today();

// The names a label statement may use, with their types and a value of the demo.
struct VocabularyEntry {
    FieldType type;
    Variant sample;
    bool olderLayouts;  // also supplied to field-by-field layouts
};

const std::map<QString, VocabularyEntry>& vocabulary()
{
    static const std::map<QString, VocabularyEntry> names{
        {QStringLiteral("ID_LOTE_ENTRADA"), {ftFloat, 1.0, true}},
        {QStringLiteral("NUMERO_CAIXA"), {ftString, QStringLiteral("1"), true}},
        {QStringLiteral("ID_IDIOMA"), {ftFloat, demo::kLanguageSpanish, true}},
        {QStringLiteral("MAQUINA"), {ftString, QStringLiteral("1"), true}},
        {QStringLiteral("DATA_IMPRESSA"), {ftDateTime, kToday, true}},
        {QStringLiteral("DATA_PRODUCAO"), {ftDateTime, kToday, true}},
        {QStringLiteral("DATA"), {ftDateTime, kToday, false}},
        {QStringLiteral("PESO"), {ftFloat, 20.5, true}},
        {QStringLiteral("NUMERO_LOTE"), {ftFloat, 20240101.0, true}},
        {QStringLiteral("DATA_VALIDADE"), {ftDateTime, DateTime(kToday.days() + 30), true}},
        {QStringLiteral("QUANTIDADE"), {ftFloat, 30, true}},
        {QStringLiteral("CODIGO_PRODUTO"), {ftString, QString::fromLatin1(demo::kProductPicanhaCode), true}},
        {QStringLiteral("TARA_CAIXA"), {ftFloat, 0.7, true}},
        {QStringLiteral("TARA_EMBALAGEM"), {ftFloat, 0.15, true}},
        {QStringLiteral("PESO_BRUTO"), {ftFloat, 21.35, true}},
        {QStringLiteral("PESO_LIQUIDO"), {ftFloat, 20.5, true}},
        {QStringLiteral("SEQUENCIAL_PRODUTO"), {ftFloat, demo::kProductPicanha, true}},
        {QStringLiteral("CODIGO_EMPRESA"), {ftFloat, double(demo::kCompany), true}},
        {QStringLiteral("EMPRESA"), {ftFloat, double(demo::kCompany), true}},
        {QStringLiteral("CLIENTE"), {ftFloat, Variant::null(), true}},
        {QStringLiteral("CODIGO_FABRICA"), {ftString, QStringLiteral("7"), true}},
        {QStringLiteral("PRODUTO_SIMILAR"), {ftString, Variant::null(), true}},
        {QStringLiteral("SEQUENCIAL_PRODUTO_SIMILAR"), {ftFloat, Variant::null(), true}},
        {QStringLiteral("ID_CARCACA_PESAGEM"), {ftFloat, Variant::null(), true}},
        {QStringLiteral("CRACHA"), {ftString, Variant::null(), true}},
        {QStringLiteral("DATA_ABATE"), {ftDateTime, Variant::null(), true}},
        {QStringLiteral("EMPRESA_CONECTADA"), {ftFloat, double(demo::kCompany), true}},
        {QStringLiteral("ID_PALLET"), {ftFloat, Variant::null(), true}},
        {QStringLiteral("ID_GANCHEIRA"), {ftFloat, Variant::null(), true}},
        {QStringLiteral("BANDA"), {ftInteger, 0, true}},
        {QStringLiteral("RASTREABILIDADE"), {ftString, Variant::null(), false}},
        {QStringLiteral("ID_TABELA_PCP"), {ftFloat, Variant::null(), false}},
        {QStringLiteral("ID_ITEM_TABELA_PCP"), {ftFloat, Variant::null(), false}},
    };
    return names;
}

struct Layout {
    double id;
    int active;
    bool current;
    QString sql;
    QStringList programs;  // 203, 300 and 600 dpi
};

class DemoPlant : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        SKIP_UNLESS_AVAILABLE(GetParam());
        db = database.open(GetParam(), true);
    }
    EngineDatabase database;
    std::shared_ptr<Connection> db;

    std::vector<Layout> layouts()
    {
        const ResultSet rows = db->execute(QStringLiteral(
            "SELECT id_layout_exp, ativo, novo_layout, sql, layout_etiqueta, layout_etiqueta_300dpi, "
            "layout_etiqueta_600dpi FROM korva_ven.layout_exp ORDER BY id_layout_exp"));
        std::vector<Layout> result;
        for (const auto& row : rows.rows) {
            result.push_back({row[0].toNumber(), int(row[1].toInteger()), row[2].toInteger() == 1, row[3].toText(),
                              {row[4].toText(), row[5].toText(), row[6].toText()}});
        }
        return result;
    }

    // Runs a layout's statement with the vocabulary's values.
    ResultSet runLayoutSql(const Layout& layout, const QString& boxNumber)
    {
        std::vector<BindValue> params;
        for (const QString& name : parseParameterNames(layout.sql)) {
            const VocabularyEntry& entry = vocabulary().at(name.toUpper());
            const Variant value = name.toUpper() == QStringLiteral("NUMERO_CAIXA") ? Variant(boxNumber) : entry.sample;
            params.push_back({name, entry.type, value});
        }
        return db->execute(layout.sql, params);
    }
};

TEST_P(DemoPlant, LayoutStatementsUseOnlyTheLabelVocabulary)
{
    for (const Layout& layout : layouts()) {
        const QStringList names = parseParameterNames(layout.sql);
        EXPECT_FALSE(names.isEmpty()) << layout.id;
        for (const QString& name : names) {
            const auto entry = vocabulary().find(name.toUpper());
            ASSERT_NE(entry, vocabulary().end()) << layout.id << ": " << name.toStdString();
            EXPECT_TRUE(layout.current || entry->second.olderLayouts) << layout.id << ": " << name.toStdString();
        }
    }
}

TEST_P(DemoPlant, EveryLinesLayoutsExistAndAreActiveCurrentLayouts)
{
    const ResultSet lines = db->execute(QStringLiteral(
        "SELECT l.id_linha_producao, x.id_layout_exp, x.ativo, x.novo_layout "
        "FROM korva_pcp.linha_producao l, korva_ven.layout_exp x "
        "WHERE x.id_layout_exp IN (l.id_layout_pre_etq_produto, l.id_layout_pre_etq_quantidade)"));
    EXPECT_EQ(lines.rows.size(), 4u);
    for (const auto& row : lines.rows) {
        EXPECT_EQ(row[2].toInteger(), 1) << row[1].toNumber();
        EXPECT_EQ(row[3].toInteger(), 1) << row[1].toNumber();
    }
    const ResultSet dangling = db->execute(QStringLiteral(
        "SELECT l.id_linha_producao FROM korva_pcp.linha_producao l "
        "WHERE (l.id_layout_pre_etq_produto IS NOT NULL AND NOT EXISTS "
        "(SELECT 1 FROM korva_ven.layout_exp x WHERE x.id_layout_exp = l.id_layout_pre_etq_produto)) "
        "OR (l.id_layout_pre_etq_quantidade IS NOT NULL AND NOT EXISTS "
        "(SELECT 1 FROM korva_ven.layout_exp x WHERE x.id_layout_exp = l.id_layout_pre_etq_quantidade)) "
        "OR (NVL(l.utiliza_pre_etq_quantidade, 0) = 1 AND l.id_layout_pre_etq_quantidade IS NULL)"));
    EXPECT_TRUE(dangling.rows.empty());
}

TEST_P(DemoPlant, ZplProgramsAreFormatsWithEveryColumnTheirStatementSelects)
{
    const std::map<double, QString> boxNumbers{
        {demo::kLayoutProduct, QStringLiteral("1")},   {demo::kLayoutInactive, QStringLiteral("1")},
        {demo::kLayoutQuantity, QStringLiteral("12")}, {demo::kLayoutBox, QStringLiteral("00000099007")}};
    for (const Layout& layout : layouts()) {
        if (!layout.current) continue;
        const ResultSet result = runLayoutSql(layout, boxNumbers.at(layout.id));
        EXPECT_EQ(result.rows.size(), 1u) << layout.id;
        for (const QString& program : layout.programs) {
            EXPECT_TRUE(program.startsWith(QStringLiteral("^XA\n^CI28\n"))) << layout.id;
            EXPECT_TRUE(program.endsWith(QStringLiteral("^XZ"))) << layout.id;
            for (const ColumnInfo& c : result.columns) {
                const bool placed = program.contains(QStringLiteral("<<%1>>").arg(c.name)) ||
                                    program.contains(QStringLiteral("<<UNICODE %1>>").arg(c.name));
                EXPECT_TRUE(placed) << layout.id << ": " << c.name.toStdString();
            }
        }
        EXPECT_TRUE(layout.programs[0].contains(QStringLiteral("^PW800")));
        EXPECT_TRUE(layout.programs[1].contains(QStringLiteral("^PW1200")));
        EXPECT_TRUE(layout.programs[2].contains(QStringLiteral("^PW2400")));
    }
}

TEST_P(DemoPlant, QuantityLayoutPrintsTheCopiesAndBoxLayoutsABarcode)
{
    for (const Layout& layout : layouts()) {
        if (layout.id == demo::kLayoutQuantity) {
            EXPECT_TRUE(layout.programs[0].contains(QStringLiteral("^PQ<<QUANTIDADE>>,0,1,Y")));
        }
        if (layout.id == demo::kLayoutProduct || layout.id == demo::kLayoutBox) {
            EXPECT_TRUE(layout.programs[0].contains(QStringLiteral("^BY2^BCN,")));
            EXPECT_TRUE(layout.programs[0].contains(QStringLiteral(",Y,N,N^FD<<NUMERO_CAIXA>>^FS")));
        }
    }
}

TEST_P(DemoPlant, ProductPreLabelCarriesTheDescriptionOfTheLabelLanguageAsUtf16Hex)
{
    const Layout product = [this] {
        for (const Layout& l : layouts()) {
            if (l.id == demo::kLayoutProduct) return l;
        }
        return Layout{};
    }();
    const ResultSet row = runLayoutSql(product, QStringLiteral("1"));
    ASSERT_EQ(row.rows.size(), 1u);
    const QByteArray bytes = QByteArray::fromHex(row.rows[0][column(row, QStringLiteral("DESCRICAO_IDIOMA"))].toText().toLatin1());
    const QString decoded = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_EQ(decoded, QStringLiteral("PICAÑA BOVINA REFRIGERADA"));
    EXPECT_EQ(row.rows[0][column(row, QStringLiteral("CODIGO_PRODUTO"))].toText(), QStringLiteral("10001"));
    EXPECT_EQ(row.rows[0][column(row, QStringLiteral("EMPRESA"))].toText(), QString::fromUtf8(demo::kCompanyName));
    EXPECT_FALSE(row.rows[0][column(row, QStringLiteral("ID_ALFA"))].toText().isEmpty());
}

TEST_P(DemoPlant, OlderLayoutHasFixedAndFreeRecordsOverItsStatementsColumns)
{
    const Layout older = layouts().back();
    ASSERT_EQ(older.id, demo::kLayoutOlder);
    EXPECT_FALSE(older.current);
    const ResultSet data = runLayoutSql(older, QStringLiteral("00000001007"));
    ASSERT_EQ(data.rows.size(), 1u);

    const ResultSet records = db->execute(
        QStringLiteral("SELECT r.fixo, COUNT(*) FROM korva_ven.layout_exp_registro r WHERE r.id_layout_exp = :id "
                       "GROUP BY r.fixo ORDER BY r.fixo"),
        {{QStringLiteral("id"), ftFloat, demo::kLayoutOlder}});
    ASSERT_EQ(records.rows.size(), 2u);
    const ResultSet fields = db->execute(
        QStringLiteral("SELECT l.conteudo FROM korva_ven.layout_exp_campo l, korva_ven.layout_exp_registro r "
                       "WHERE l.id_layout_exp_registro = r.id_layout_exp_registro AND r.id_layout_exp = :id "
                       "AND l.tipo = 'V' ORDER BY r.ordem, l.ordem"),
        {{QStringLiteral("id"), ftFloat, demo::kLayoutOlder}});
    ASSERT_FALSE(fields.rows.empty());
    for (const auto& field : fields.rows) {
        const int index = column(data, field[0].toText());
        ASSERT_GE(index, 0) << field[0].toText().toStdString();
        const FieldType type = data.columns[size_t(index)].type;
        EXPECT_TRUE(type == ftString || type == ftFloat || type == ftInteger || type == ftDateTime)
            << field[0].toText().toStdString();
    }
}

TEST_P(DemoPlant, TodaysProgrammeCoversTheConveyorLines)
{
    const ResultSet programme = db->execute(
        QStringLiteral("SELECT t.id_linha_producao, COUNT(*) FROM korva_pcp.tabela_pcp t, korva_pcp.item_tabela_pcp i "
                       "WHERE i.id_tabela_pcp = t.id_tabela_pcp AND t.data_programacao = TRUNC(SYSDATE) "
                       "AND t.id_linha_producao IN (1, 2, 4) GROUP BY t.id_linha_producao ORDER BY t.id_linha_producao"));
    ASSERT_EQ(programme.rows.size(), 3u);
    for (const auto& line : programme.rows) EXPECT_GE(line[1].toInteger(), 2);
    EXPECT_EQ(firstValue(*db, QStringLiteral("SELECT COUNT(*) FROM korva_pcp.ordem_producao op, korva_pcp.tabela_pcp t "
                                             "WHERE t.id_tabela_pcp = op.id_tabela_pcp AND t.data_programacao = TRUNC(SYSDATE) "
                                             "AND t.data_encerramento IS NULL"))
                  .toInteger(),
              5);  // the piece line's two, the order line's two and the conveyor line's deboning
}

TEST_P(DemoPlant, PreLabelsOfYesterdayAndTodayPartlyConsumed)
{
    const ResultSet days = db->execute(QStringLiteral(
        "SELECT TRUNC(SYSDATE) - TRUNC(e.data_criacao) dias, COUNT(*) feitas, COUNT(p.id_lote_entrada) consumidas "
        "FROM korva_pcp.pre_etiqueta e LEFT JOIN korva_pcp.producao_automatica p ON p.id_pre_etiqueta = e.id_pre_etiqueta "
        "GROUP BY TRUNC(SYSDATE) - TRUNC(e.data_criacao) ORDER BY 1"));
    ASSERT_EQ(days.rows.size(), 2u);
    for (const auto& day : days.rows) {
        EXPECT_GT(day[1].toInteger(), day[2].toInteger());
        EXPECT_GT(day[2].toInteger(), 0);
    }
    EXPECT_EQ(firstValue(*db, QStringLiteral("SELECT COUNT(*) FROM korva_pcp.producao_automatica p "
                                             "WHERE NOT EXISTS (SELECT 1 FROM korva_pcp.lote_entrada l "
                                             "WHERE l.id_lote_entrada = p.id_lote_entrada)"))
                  .toInteger(),
              0);
}

// What the pre-label windows store: a pre-label tied to an order carries the order's
// programme, one of its own line.
TEST_P(DemoPlant, PreLabelsCarryAProgrammeOfTheirLine)
{
    const ResultSet tied = db->execute(QStringLiteral(
        "SELECT e.id_pre_etiqueta, t.id_linha_producao, e.id_linha_producao FROM korva_pcp.pre_etiqueta e "
        "LEFT JOIN korva_pcp.tabela_pcp t ON t.id_tabela_pcp = e.id_tabela_pcp WHERE e.id_tabela_pcp IS NOT NULL"));
    ASSERT_FALSE(tied.rows.empty());
    for (const auto& row : tied.rows) EXPECT_EQ(row[1].toNumber(), row[2].toNumber()) << row[0].toNumber();
}

TEST_P(DemoPlant, CompaniesProductsAndStations)
{
    EXPECT_EQ(firstValue(*db, QStringLiteral("SELECT razao_social FROM korva_fis.empresa WHERE codigo_empresa = 1")).toText(),
              QStringLiteral("FRIGORÍFICO AÇORES LTDA"));
    QImage logo;
    ASSERT_TRUE(logo.loadFromData(
        firstValue(*db, QStringLiteral("SELECT logotipo FROM korva_fis.empresa WHERE codigo_empresa = 1")).toText().toLatin1(),
        "BMP"));
    EXPECT_FALSE(logo.isNull());

    const ResultSet units = db->execute(QStringLiteral(
        "SELECT codigo_unidade_medida, COUNT(*) FROM korva_ven.produto GROUP BY codigo_unidade_medida ORDER BY 1"));
    ASSERT_EQ(units.rows.size(), 2u);
    EXPECT_EQ(units.rows[0][0].toText(), QStringLiteral("CX"));
    EXPECT_EQ(units.rows[1][0].toText(), QStringLiteral("KG"));
    EXPECT_EQ(units.rows[0][1].toInteger() + units.rows[1][1].toInteger(), demo::kProductCount);

    const ResultSet stations = db->execute(QStringLiteral(
        "SELECT estacao, resolucao_impressora_zebra FROM korva_pcp.parametro_balanca ORDER BY estacao"));
    ASSERT_EQ(stations.rows.size(), 3u);
    EXPECT_EQ(stations.rows[2][0].toText(), QString::fromLatin1(demo::kStation600));
    EXPECT_EQ(stations.rows[2][1].toText(), QStringLiteral("3"));
}

// Other tests of the demo plant, each on the engine of its own.
class DemoPlantOn : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override { SKIP_UNLESS_AVAILABLE(GetParam()); }
    EngineDatabase database;
    EngineDatabase other;
};

TEST_P(DemoPlantOn, TheRoleAndTheUserComeFromTheCaller)
{
    hostdb::DemoOptions options;
    options.user = QStringLiteral("maria");
    options.rolePassword = QStringLiteral("K3Y9Z2M8Q4W7E1R6T5Y0U2I8O3P7A");
    auto db = database.open(GetParam(), options);
    db->execute(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ") + options.rolePassword);
    EXPECT_EQ(firstValue(*db, QStringLiteral("SELECT COUNT(*) FROM korva_pcp.usuario_linha_producao WHERE usuario = 'MARIA'"))
                  .toInteger(),
              4);
    EXPECT_EQ(firstValue(*db, QStringLiteral("SELECT korva.pkg_korva.get_NO_DELETE FROM dual")).toInteger(), 1);

    auto plain = other.open(GetParam(), true);
    EXPECT_THROW(plain->execute(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ") + options.rolePassword),
                 DatabaseError);
}

// A demo database seeded days ago opens dated from today again; other databases keep
// their dates.
TEST_P(DemoPlantOn, ADemoDatabaseOfAnEarlierDayIsMovedToToday)
{
    const auto openDemo = [&] { return database.openSession(GetParam()); };
    const QString programmeDay = QStringLiteral("SELECT TRUNC(SYSDATE) - data_programacao FROM korva_pcp.tabela_pcp "
                                                "WHERE id_tabela_pcp = 501");
    const QString preLabelDays = QStringLiteral(
        "SELECT TRUNC(SYSDATE) - TRUNC(data_criacao), COUNT(*) FROM korva_pcp.pre_etiqueta GROUP BY 1 ORDER BY 1");
    QStringList before;
    {
        auto db = openDemo();
        for (const auto& row : db->execute(preLabelDays).rows) before << row[0].toText() + ':' + row[1].toText();
        hostdb::moveDemoPlantTo(*db, DateTime(kToday.days() - 3));
        EXPECT_EQ(firstValue(*db, programmeDay).toInteger(), 3);
    }
    auto db = openDemo();
    EXPECT_EQ(firstValue(*db, programmeDay).toInteger(), 0);
    QStringList after;
    for (const auto& row : db->execute(preLabelDays).rows) after << row[0].toText() + ':' + row[1].toText();
    EXPECT_EQ(after, before);
    EXPECT_EQ(firstValue(*db, QStringLiteral("SELECT numero_lote FROM korva_pcp.parametro_lote WHERE data_lote = TRUNC(SYSDATE)"))
                  .toText(),
              QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));

    auto plain = other.open(GetParam(), false);
    plain->execute(QStringLiteral("INSERT INTO korva_pcp.tabela_pcp (id_tabela_pcp, data_programacao) VALUES (1, TRUNC(SYSDATE))"));
    hostdb::moveDemoPlantTo(*plain, DateTime(kToday.days() + 5));
    EXPECT_EQ(firstValue(*plain, QStringLiteral("SELECT TRUNC(SYSDATE) - data_programacao FROM korva_pcp.tabela_pcp")).toInteger(), 0);
}

// Opens the database of `address` from two stations at once.
void openTwiceAtOnce(const std::function<std::shared_ptr<Connection>()>& open)
{
    std::latch start(2);
    std::array<std::jthread, 2> stations;
    for (auto& station : stations) {
        station = std::jthread([&] {
            start.arrive_and_wait();
            open();
        });
    }
}

const QString kBoxDate = QStringLiteral("SELECT data_producao FROM korva_pcp.lote_entrada WHERE id_lote_entrada = 990001");

void storeBox(Connection& db, DateTime day)
{
    db.execute(QStringLiteral("INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao) "
                              "VALUES (990001, 'REAL', :d)"),
               {{QStringLiteral("d"), ftDateTime, day}});
}

// A plant's database gets the host's objects and nothing of the demo; opened on later
// days and by two stations at once it keeps every date it stores.
TEST_P(DemoPlantOn, APlantDatabaseGetsNoDemoAndKeepsItsDates)
{
    QTemporaryDir folder;
    const auto open = [&] {
        return GetParam() == Engine::Embedded ? hostdb::openFile(folder.filePath(QStringLiteral("plant.db")), {})
                                              : hostdb::openServer(database.server().uri(), {});
    };
    auto db = open();
    EXPECT_EQ(firstValue(*db, QStringLiteral("SELECT COUNT(*) FROM korva_pcp.pre_etiqueta")).toInteger(), 0);
    EXPECT_EQ(firstValue(*db, QStringLiteral("SELECT COUNT(*) FROM korva_pcp.linha_producao")).toInteger(), 0);
    storeBox(*db, kToday);
    for (int later = 1; later <= 3; ++later) {
        hostdb::moveDemoPlantTo(*db, DateTime(kToday.days() + later));
        openTwiceAtOnce(open);
        EXPECT_EQ(firstValue(*db, kBoxDate).toDateTime(), kToday) << later;
    }
}

// A demo database seeded days ago and opened by two stations at once is moved to today
// once; a box stored in it since keeps its date.
TEST_P(DemoPlantOn, ADemoDatabaseOpenedAtOnceIsMovedOnceAndOnlyItsOwnRows)
{
    const QString programmeDay = QStringLiteral("SELECT TRUNC(SYSDATE) - data_programacao FROM korva_pcp.tabela_pcp "
                                                "WHERE id_tabela_pcp = 501");
    {
        auto db = database.openSession(GetParam());
        hostdb::moveDemoPlantTo(*db, DateTime(kToday.days() - 3));
        storeBox(*db, kToday);
    }
    openTwiceAtOnce([&] { return database.openSession(GetParam()); });
    auto db = database.openSession(GetParam());
    EXPECT_EQ(firstValue(*db, programmeDay).toInteger(), 0);
    EXPECT_EQ(firstValue(*db, kBoxDate).toDateTime(), kToday);
}

INSTANTIATE_TEST_SUITE_P(Engines, DemoPlant, kEngines, engineTestName);
INSTANTIATE_TEST_SUITE_P(Engines, DemoPlantOn, kEngines, engineTestName);

}  // namespace

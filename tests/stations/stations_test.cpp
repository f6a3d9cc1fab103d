// Four weighing stations, each a process of its own, print box labels on one plant
// database at once: every box stored once under its own number, every label printed with
// it, no shelf slot given twice.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <optional>

#include "generation/geraetiquetatesteira.h"
#include "hostdb/demoplant.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/ui/backgroundwork.h"
#include "platform/ui/modal.h"
#include "stations/stationplant.h"
#include "stations/stationrun.h"
#include "support/serverdatabase.h"
#include "support/tcplistener.h"

using platform::db::Engine;
using platform::Variant;
using platform::db::ftFloat;
using platform::db::ftString;

namespace {

constexpr int kStations = 4;
constexpr int kLabelsEach = 250;
constexpr int kBoxes = kStations * kLabelsEach;
// A slot for every box: the stations race for every slot until the last is taken.
constexpr int kShelves = 10;
constexpr int kPositions = kBoxes / kShelves;
constexpr int kSlots = kShelves * kPositions;

// The plant database of one test: a file on the embedded engine, a database of its own
// on the test server.
class Plant {
public:
    explicit Plant(Engine engine) {
        if (engine == Engine::PostgreSQL) {
            server_.emplace();
            address_ = server_->uri();
        } else {
            address_ = folder_.filePath(QStringLiteral("plant.db"));
        }
        db = stations::openPlant(address_);
    }
    const QString& address() const { return address_; }

    qint64 count(const QString& sql, const QString& station = {}) {
        std::vector<platform::db::BindValue> params;
        if (!station.isNull()) params.push_back({QStringLiteral("station"), ftString, station});
        return db->execute(sql, params).rows.at(0).at(0).toInteger();
    }

private:
    QTemporaryDir folder_;
    std::optional<testsupport::ServerDatabase> server_;
    QString address_;

public:
    std::shared_ptr<platform::db::Connection> db;
};

class Stations : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::PostgreSQL && testsupport::testServerUri().isEmpty()) {
            GTEST_SKIP() << "no test server (PRELABEL_TEST_POSTGRES)";
        }
    }
};

TEST_P(Stations, FourStationsStoreAndPrintEveryBoxOnceAndShareNoSlot) {
    Plant plant(GetParam());
    stations::addShelves(*plant.db, kShelves, kPositions);

    const auto outcomes = stations::runStations(plant.address(), kStations, kLabelsEach);

    QSet<QString> printedAll;
    for (const stations::StationOutcome& station : outcomes) {
        const std::string name = station.name.toStdString();
        EXPECT_EQ(station.exitCode, 0) << name << ": " << station.messages.toStdString();
        ASSERT_EQ(station.labels.size(), size_t{kLabelsEach}) << name;
        QSet<QString> printed;
        for (const QByteArray& label : station.labels) printed.insert(stations::printedBoxNumber(label));
        EXPECT_EQ(printed.size(), kLabelsEach) << name << ": every label has a box number of its own";
        QSet<QString> stored;
        const auto rows = plant.db->execute(
            QStringLiteral("select numero_caixa from korva_pcp.lote_entrada where nome_terminal = :station"),
            {{QStringLiteral("station"), ftString, station.name}});
        for (const auto& row : rows.rows) stored.insert(row.at(0).toText());
        EXPECT_EQ(printed, stored) << name << ": the labels carry the numbers of the boxes stored";
        printedAll.unite(printed);
    }
    EXPECT_EQ(printedAll.size(), kBoxes);

    const QString boxes = QStringLiteral(" from korva_pcp.lote_entrada where nome_terminal like 'ESTACAO%'");
    EXPECT_EQ(plant.count(QStringLiteral("select count(*)") + boxes), kBoxes);
    EXPECT_EQ(plant.count(QStringLiteral("select count(distinct numero_caixa)") + boxes), kBoxes);
    EXPECT_EQ(plant.count(QStringLiteral("select count(distinct id_lote_entrada)") + boxes), kBoxes);
    // Each box has its automatic production entry; each slot holds a box of its own.
    EXPECT_EQ(plant.count(QStringLiteral("select count(distinct p.id_lote_entrada) from korva_pcp.producao_automatica p, "
                                         "korva_pcp.lote_entrada l where l.id_lote_entrada = p.id_lote_entrada "
                                         "and l.nome_terminal like 'ESTACAO%'")),
              kBoxes);
    EXPECT_EQ(plant.count(QStringLiteral("select count(*) from korva_pcp.item_prateleira where id_lote_entrada is not null")),
              kSlots);
    EXPECT_EQ(plant.count(QStringLiteral("select count(distinct i.id_lote_entrada) from korva_pcp.item_prateleira i, "
                                         "korva_pcp.lote_entrada l where l.id_lote_entrada = i.id_lote_entrada "
                                         "and l.nome_terminal like 'ESTACAO%'")),
              kSlots);
}

INSTANTIATE_TEST_SUITE_P(Engines, Stations, ::testing::Values(Engine::Embedded, Engine::PostgreSQL),
                         [](const ::testing::TestParamInfo<Engine>& info) {
                             return info.param == Engine::PostgreSQL ? "PostgreSQL" : "Embedded";
                         });

// Handles GUI events (workers' screen steps) until the condition holds.
bool eventually(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// A station's server session ends in the middle of a label: that label fails with a
// clear message and leaves no part of its box behind; the station's next label goes
// through on a new session.
TEST(LostConnection, TheLabelInProgressFailsWholeAndTheNextOneGoesThrough) {
    if (testsupport::testServerUri().isEmpty()) GTEST_SKIP() << "no test server (PRELABEL_TEST_POSTGRES)";
    Plant plant(Engine::PostgreSQL);
    QStringList messages;
    platform::ui::setModalAnswerer([&messages](const platform::ui::ModalRequest& r) -> std::optional<int> {
        messages << r.text;
        return 1;
    });
    plant.db->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;"), {{QStringLiteral("e"), ftFloat, 1.0}});
    platform::db::Database alias(QStringLiteral("Data_Base"));
    alias.setHandle(plant.db->handle());
    constexpr double kReplaced = 70001;
    plant.db->execute(QStringLiteral("insert into korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, "
                                     "sequencial_produto, peso, tipo_movimento, especie_movimento, reprocessamento, cancelado) "
                                     "values (:id, 'VELHA', trunc(sysdate), :p, 10.5, 1, 'E', 0, 0)"),
                      {{QStringLiteral("id"), ftFloat, kReplaced}, {QStringLiteral("p"), ftFloat, hostdb::demo::kProductPicanha}});
    const Variant station = plant.db->execute(QStringLiteral("select pg_backend_pid() from dual")).rows.at(0).at(0);
    testsupport::TcpListener printer;
    // A label that replaces the box above, so its box transaction also updates that row.
    const auto replacing = [&](const QString& numero) {
        TEtiqueta e = stations::boxLabel(QStringLiteral("ESTACAO01"), printer.port());
        e.numeroCaixa = numero;
        e.reprocessamento = 1;
        e.idLoteAnteriorRep = Variant(kReplaced);
        TGeraEtiquetaTesteira::CriarEtq(e, false);
    };
    const auto workersEnded = [] { return platform::ui::BackgroundWork::running() == 0; };
    {
        // Another session holds the replaced box: the label stops inside its box's
        // transaction, where the session is ended.
        auto other = platform::db::Connection::open(plant.address());
        platform::db::Transaction holding(*other);
        other->execute(QStringLiteral("update korva_pcp.lote_entrada set peso = peso where id_lote_entrada = 70001"));
        const auto waits = [&] {
            return other->execute(QStringLiteral("select count(*) from pg_stat_activity where pid = :pid and wait_event_type = 'Lock'"),
                                  {{QStringLiteral("pid"), ftFloat, station}})
                       .rows.at(0).at(0).toInteger() == 1;
        };
        replacing(QStringLiteral("PERDIDA"));
        ASSERT_TRUE(eventually(waits));
        other->execute(QStringLiteral("select pg_terminate_backend(%1) from dual").arg(station.toInteger()));
    }
    ASSERT_TRUE(eventually(workersEnded));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Problemas ao gerar Etiqueta Testeira! "))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("ORA-03113"))) << messages[0].toStdString();
    EXPECT_EQ(printer.connectionCount(), 0u);
    const auto count = [&](const QString& sql) { return plant.db->execute(sql).rows.at(0).at(0).toInteger(); };
    const QString noBoxOfItsOwn = QStringLiteral(
        " where not exists (select 1 from korva_pcp.lote_entrada l where l.id_lote_entrada = x.id_lote_entrada)");
    const auto wholeBoxes = [&] {
        EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.producao_automatica x") + noBoxOfItsOwn), 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.lote_entrada l where l.nome_terminal = 'ESTACAO01' "
                                       "and not exists (select 1 from korva_pcp.producao_automatica p "
                                       "where p.id_lote_entrada = l.id_lote_entrada)")),
                  0);
    };
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.lote_entrada where numero_caixa = 'PERDIDA'")), 0);
    EXPECT_EQ(count(QStringLiteral("select cancelado from korva_pcp.lote_entrada where id_lote_entrada = 70001")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.conta_corrente_lote where id_lote_entrada = 70001")), 0);
    wholeBoxes();

    messages.clear();
    replacing(QStringLiteral("DEPOIS"));
    ASSERT_TRUE(eventually(workersEnded));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    const auto printed = printer.waitForConnections(1);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(stations::printedBoxNumber(printed[0]), QStringLiteral("DEPOIS"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.lote_entrada where numero_caixa = 'DEPOIS'")), 1);
    EXPECT_EQ(count(QStringLiteral("select cancelado from korva_pcp.lote_entrada where id_lote_entrada = 70001")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.conta_corrente_lote where id_lote_entrada = 70001")), 1);
    wholeBoxes();
    alias.Close();
    platform::ui::setModalAnswerer(nullptr);
}

}  // namespace

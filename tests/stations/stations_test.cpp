// Four weighing stations, each a process of its own, print box labels on one plant
// database at once: every box stored once under its own number, every label printed with
// it, no shelf slot given twice.
#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>
#include <optional>

#include "platform/db/connection.h"
#include "stations/stationplant.h"
#include "stations/stationrun.h"
#include "support/serverdatabase.h"

using platform::db::Engine;
using platform::db::ftString;

namespace {

constexpr int kStations = 4;
constexpr int kLabelsEach = 250;
constexpr int kBoxes = kStations * kLabelsEach;
// Fewer slots than boxes: the stations race for every slot until the last is taken.
constexpr int kShelves = 10;
constexpr int kPositions = 12;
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

}  // namespace

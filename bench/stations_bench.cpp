// Four weighing stations, each a process of its own, print box labels on one plant
// database at once: each label stores its box with the automatic production entry, takes
// a shelf slot while there is one, and prints the demo box label to a TCP printer on
// 127.0.0.1. Labels per second over all stations, on a database file and on a PostgreSQL
// server (PRELABEL_TEST_POSTGRES, or a private server this program starts and stops).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>

#include "stations/stationplant.h"
#include "stations/stationrun.h"
#include "support/serverdatabase.h"

namespace {

constexpr int kStations = 4;

// A private server for the run when none is given; stopped when the program ends.
class OwnServer {
public:
    OwnServer() {
        if (!testsupport::testServerUri().isEmpty()) return;
        folder_ = QStringLiteral("/tmp/prelabel-bench-postgres-%1").arg(QCoreApplication::applicationPid());
        if (QProcess::execute(QStringLiteral("bash"), {QStringLiteral(PRELABEL_POSTGRES_FIXTURE), QStringLiteral("start"), folder_}) != 0) {
            folder_.clear();
            return;
        }
        qputenv("PRELABEL_TEST_POSTGRES",
                QStringLiteral("postgresql:///prelabel?host=%1&user=postgres").arg(folder_).toUtf8());
    }
    ~OwnServer() {
        if (!folder_.isEmpty()) {
            QProcess::execute(QStringLiteral("bash"), {QStringLiteral(PRELABEL_POSTGRES_FIXTURE), QStringLiteral("stop"), folder_});
            QDir(folder_).removeRecursively();
        }
    }

private:
    QString folder_;
};

void FourStationsPrintBoxLabels(benchmark::State& state) {
    static OwnServer server;
    const bool onServer = state.range(0) == 1;
    const int labels = static_cast<int>(state.range(1));
    state.SetLabel(onServer ? "PostgreSQL server" : "database file (WAL)");
    if (onServer && testsupport::testServerUri().isEmpty()) {
        state.SkipWithError("no PostgreSQL server");
        return;
    }
    bool whole = true;
    for (auto _ : state) {
        QTemporaryDir folder;
        std::optional<testsupport::ServerDatabase> database;
        if (onServer) database.emplace();
        const QString address = onServer ? database->uri() : folder.filePath(QStringLiteral("plant.db"));
        {
            auto plant = stations::openPlant(address);
            stations::addShelves(*plant, 10, 12);
        }
        QElapsedTimer clock;
        clock.start();
        const auto outcomes = stations::runStations(address, kStations, labels);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        for (const stations::StationOutcome& station : outcomes) {
            if (station.exitCode != 0 || station.labels.size() != static_cast<size_t>(labels)) whole = false;
        }
    }
    state.counters["labels/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kStations * labels), benchmark::Counter::kIsRate);
    if (!whole) state.SkipWithError("a station failed or a label was lost");
}
BENCHMARK(FourStationsPrintBoxLabels)
    ->Args({0, 250})
    ->Args({1, 250})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

}  // namespace

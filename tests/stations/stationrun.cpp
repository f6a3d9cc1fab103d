#include "stations/stationrun.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "support/tcplistener.h"

namespace stations {

namespace {

constexpr int kStationLimitMs = 10 * 60 * 1000;

struct RunningStation {
    testsupport::TcpListener printer;
    QProcess process;
    QString messagesFile;
};

}  // namespace

std::vector<StationOutcome> runStations(const QString& address, int count, int labels) {
    QTemporaryDir folder;
    std::vector<std::unique_ptr<RunningStation>> running;
    std::vector<StationOutcome> outcomes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto station = std::make_unique<RunningStation>();
        outcomes[i].name = QStringLiteral("ESTACAO%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        // A file, not a pipe: a station with much to say never blocks on a full pipe.
        station->messagesFile = folder.filePath(outcomes[i].name + QStringLiteral(".txt"));
        station->process.setStandardErrorFile(station->messagesFile);
        station->process.setStandardOutputFile(QProcess::nullDevice());
        station->process.start(QStringLiteral(PRELABEL_STATION_PROGRAM),
                               {address, outcomes[i].name, QString::number(labels), QString::number(station->printer.port())});
        running.push_back(std::move(station));
    }
    for (int i = 0; i < count; ++i) {
        RunningStation& station = *running[i];
        const bool ended = station.process.waitForFinished(kStationLimitMs) &&
                           station.process.exitStatus() == QProcess::NormalExit;
        if (!ended) station.process.kill();
        outcomes[i].exitCode = ended ? station.process.exitCode() : -1;
        QFile messages(station.messagesFile);
        if (messages.open(QIODevice::ReadOnly)) outcomes[i].messages = QString::fromLocal8Bit(messages.readAll());
        outcomes[i].labels = station.printer.waitForConnections(static_cast<size_t>(labels));
    }
    return outcomes;
}

}  // namespace stations

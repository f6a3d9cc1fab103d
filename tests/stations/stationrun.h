#pragma once

// Runs weighing stations as processes of their own on one plant database, each printing
// to a TCP printer of its own on 127.0.0.1.

#include <QByteArray>
#include <QString>
#include <vector>

namespace stations {

struct StationOutcome {
    QString name;                    // ESTACAO01, ESTACAO02, …
    int exitCode = -1;               // -1: crashed or did not end in time
    QString messages;                // what the station told its operator
    std::vector<QByteArray> labels;  // what its printer received, in arrival order
};

// Starts `count` stations on the plant at `address` at once, each printing `labels`
// labels, and waits until all have ended and their printers have what they sent.
std::vector<StationOutcome> runStations(const QString& address, int count, int labels);

}  // namespace stations

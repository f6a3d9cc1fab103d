#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

namespace platform::print {

// What a ZPL printer says of itself when asked ~HS.
struct HostStatus {
    bool paperOut = false;
    bool paused = false;
    bool headOpen = false;
    // Formats the printer has received and not printed yet.
    int formatsWaiting = 0;
    // Labels of the batch being printed that are still to come out.
    int labelsRemaining = 0;
};

// The answer to ~HS: STX-framed strings of comma-separated fields, the first with the
// paper-out and pause flags and the formats waiting, the second with the head-open flag
// and the labels remaining. Empty when the answer is not whole or not of that form.
std::optional<HostStatus> parseHostStatus(const QByteArray& reply);

// Asks the printer of a "tcp://host:port" name for its status; each step (connecting,
// asking, answering) within `limit`. Empty for other port names and for a printer that
// does not answer in time: its status is unknown.
std::optional<HostStatus> askHostStatus(const QString& port, std::chrono::milliseconds limit);

}  // namespace platform::print

#pragma once

#include "platform/print/output.h"

#include <QString>
#include <chrono>
#include <memory>

namespace platform::print {

// The output of a port name: a legacy device name (PRN, LPT1, COM1, ... as mapped by
// PortSettings) opens its device, which must exist; "tcp://host:port" is a raw network
// printer; any other name is a file, created or emptied.
// Null when the name cannot be turned into an output (a malformed tcp address).
std::unique_ptr<Output> portOutput(const QString& name);

class TcpOutput;
// The network printer of a well-formed "tcp://host:port" name, null for any other name;
// `limit` bounds connecting and writing alike.
std::unique_ptr<TcpOutput> networkPrinter(const QString& name, std::chrono::milliseconds limit);
std::unique_ptr<TcpOutput> networkPrinter(const QString& name, std::chrono::milliseconds connectTimeout,
                                          std::chrono::milliseconds writeTimeout);

// The print-text channel of `printer`: each written line is drawn as a line of text on
// the job's pages with the printer's default font. Needs the application object;
// null without one.
std::unique_ptr<Output> textPrintOutput(const QString& printer);

}  // namespace platform::print

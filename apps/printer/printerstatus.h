#pragma once

#include <QString>
#include <optional>

namespace virtualprinter {

// What the printer's panel shows, as ~HS reports it. A printer that cannot print keeps
// the labels it receives until it can again.
struct PrinterStatus {
    bool paperOut = false;
    bool paused = false;
    bool headOpen = false;
    // Labels received and kept while the printer could not print.
    int labelsWaiting = 0;

    bool canPrint() const { return !paperOut && !paused && !headOpen; }
};

// A condition of the panel by its name on the command line and in the window.
struct PrinterCondition {
    const char* name;
    const char* caption;
    bool PrinterStatus::*flag;
};
inline constexpr PrinterCondition kPrinterConditions[] = {
    {"paused", "Paused", &PrinterStatus::paused},
    {"paper-out", "Paper out", &PrinterStatus::paperOut},
    {"head-open", "Head open", &PrinterStatus::headOpen},
};

// The condition of a name, or none.
std::optional<PrinterCondition> printerCondition(const QString& name);

}  // namespace virtualprinter

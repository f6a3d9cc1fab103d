/*
 * Finds a panel condition by its exact, case-sensitive name; an unknown name gives no condition.
 */
#include "printerstatus.h"

namespace virtualprinter {

std::optional<PrinterCondition> printerCondition(const QString& name) {
    for (const PrinterCondition& condition : kPrinterConditions) {
        if (name == QLatin1String(condition.name)) return condition;
    }
    return std::nullopt;
}

}  // namespace virtualprinter

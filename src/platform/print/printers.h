#pragma once

#include <QString>
#include <QStringList>

namespace platform::print {

// Names of the destinations of the CUPS server this process uses (CUPS_SERVER honoured),
// in the server's order.
QStringList installedPrinters();

// The application's selected printer, shared by all threads: the server's default
// destination until selectPrinter() names another; empty when there is none.
QString selectedPrinter();
void selectPrinter(const QString& name);

}  // namespace platform::print

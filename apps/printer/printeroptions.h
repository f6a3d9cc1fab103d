#pragma once

#include <QString>
#include <QStringList>

#include "printerstatus.h"

struct PrinterOptions {
    quint16 port = 9100;
    int dpi = 203;
    QString outDir;  // empty: show the labels in a window
    virtualprinter::PrinterStatus status;  // the panel at start
};

// Reads the command line; on --help, --version or a wrong option it prints and exits.
PrinterOptions readPrinterOptions(const QStringList& arguments);

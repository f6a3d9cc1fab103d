#pragma once

#include <QString>
#include <optional>

#include "zplcommands.h"
#include "zplfield.h"

namespace virtualprinter {

// A bar code field as its command set it up (^BC, ^B3, ^BE, ^B2, ^BQ).
struct BarcodeSettings {
    QByteArray command;      // "^BC", …
    char orientation = 'N';
    int height = 10;          // bar height in dots
    bool interpretation = true;
    bool checkDigit = false;
    int magnification = 0;    // ^BQ module size in dots; 0 for the printer's default
};

// The set-up of a bar code command, or nothing when `command` draws no bar code.
std::optional<BarcodeSettings> readBarcodeCommand(const ZplCommand& command, int defaultHeight, char defaultOrientation);

// Draws the symbol of `data` with narrow bars (or QR modules) `moduleWidth` dots wide
// (^BY). Returns why the symbol cannot be drawn; empty when it was drawn.
QString drawBarcode(QPainter& painter, Placement placement, const BarcodeSettings& barcode, int moduleWidth, int dpi,
                    const QString& data);

}  // namespace virtualprinter

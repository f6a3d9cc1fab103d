#pragma once

#include <QString>
#include <optional>

#include "zplcommands.h"
#include "zplfield.h"
#include "zpltext.h"

namespace virtualprinter {

// A bar code field as its command set it up (^BC, ^BX, …), with the ^BY and ^FW settings
// that stood when it came.
struct BarcodeSettings {
    ZplCommand command;
    char orientation = 'N';
    int moduleWidth = 2;  // ^BY w
    int barHeight = 10;   // ^BY h
};

// The set-up of a bar code command (any ^B command but ^BY), or nothing when `command`
// is none.
std::optional<BarcodeSettings> readBarcodeCommand(const ZplCommand& command, int moduleWidth, int barHeight,
                                                  char defaultOrientation);

// Whether this printer draws the bar code of a command code ("BC", "BX", …).
bool drawsBarcode(const QByteArray& code);

// Draws the symbol of `data`. `font` is a font set for the field, which its
// interpretation line takes. Returns why the symbol cannot be drawn (then nothing is
// drawn); empty when it was drawn.
QString drawBarcode(QPainter& painter, Placement placement, const BarcodeSettings& barcode, int dpi, const QString& data,
                    const std::optional<PrinterFont>& font);

}  // namespace virtualprinter

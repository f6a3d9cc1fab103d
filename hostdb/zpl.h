#pragma once

// Internal to hostdb: ZPL programs of the demo layouts, drawn once at 203 dpi
// (8 dots per mm) and scaled to the printers of 300 and 600 dpi.

#include <QString>
#include <vector>

namespace hostdb::internal {

struct ZplElement {
    enum class Kind { Text, Barcode, Frame };
    Kind kind;
    int x, y;         // field origin, dots at 203 dpi
    int height;       // font or bar code height; frame height
    int width;        // font width; frame width; bar code module width
    QString data;     // field data (placeholders included); empty for a frame
};

struct ZplLabel {
    int width, length;  // print width and label length, dots at 203 dpi
    std::vector<ZplElement> elements;
    QString quantity;   // ^PQ parameters; empty for one label
};

// Dots per mm of the printer resolutions 203, 300 and 600 dpi.
enum class ZplResolution { Dpi203 = 8, Dpi300 = 12, Dpi600 = 24 };

// The label as one ZPL format (^XA … ^XZ) with UTF-8 field data (^CI28).
QString zplProgram(const ZplLabel& label, ZplResolution resolution);

}  // namespace hostdb::internal

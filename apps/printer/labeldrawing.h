#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QStringList>

#include "printermemory.h"

namespace virtualprinter {

// Resolutions of the printer: 203, 300 and 600 dpi print 8, 12 and 24 dots per mm.
bool isPrinterResolution(int dpi);
int dotsPerMm(int dpi);

// What a format sets for the whole label: its size in dots (^PW, ^LL; else 100 × 150 mm)
// and the copies to print (^PQ). A format it recalls (^XF) from `memory` counts too.
struct LabelFacts {
    QSize dots;
    int copies = 1;
};
LabelFacts readLabelFacts(QByteArrayView format, int dpi, const PrinterMemory& memory = {});

// A format drawn as the printer prints it: one bit per dot (colour 1 ink), or a null
// image when the format prints nothing (it stores a format).
struct LabelDrawing {
    QImage image;
    int copies = 1;
    QStringList notes;  // what the printer could not draw ("not drawn: ^XX"), each once
};
// `memory` holds the graphics, formats and font names stored before and by this format.
// Time grows with the length of the format; a format that would ink more than a couple
// of hundred label areas stops there, with a note.
LabelDrawing drawLabel(QByteArrayView format, int dpi, const PrinterMemory& memory = {});

}  // namespace virtualprinter

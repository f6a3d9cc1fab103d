#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QStringList>

namespace virtualprinter {

// Resolutions of the printer: 203, 300 and 600 dpi print 8, 12 and 24 dots per mm.
bool isPrinterResolution(int dpi);
int dotsPerMm(int dpi);

// What a format sets for the whole label: its size in dots (^PW, ^LL; else 100 × 150 mm)
// and the copies to print (^PQ).
struct LabelFacts {
    QSize dots;
    int copies = 1;
};
LabelFacts readLabelFacts(QByteArrayView format, int dpi);

// A format drawn as the printer prints it: one pixel per dot, black on white.
struct LabelDrawing {
    QImage image;
    int copies = 1;
    QStringList notes;  // what the printer could not draw ("not drawn: ^XX"), each once
};
LabelDrawing drawLabel(QByteArrayView format, int dpi);

}  // namespace virtualprinter

#pragma once

#include <QString>

#include "labeldrawing.h"
#include "printermemory.h"
#include "receivedlabel.h"

namespace virtualprinter {

// A job as the printer took it: what it did to the printer's memory and the memory it
// left, with which it is drawn however much later.
struct PrintedJob {
    ReceivedLabel label;
    PrinterMemory memory;
    JobEffect effect;
    LabelFacts facts;
};

// The printer behind the port: takes jobs in arrival order, keeping what they store
// (graphics, formats, font names) from one to the next, and draws them.
class LabelPrinter {
public:
    explicit LabelPrinter(int dpi) : dpi_(dpi) {}

    int dpi() const { return dpi_; }
    PrintedJob take(const ReceivedLabel& label);
    // A job that prints nothing (it stores, or was refused) has a null image and says why.
    LabelDrawing draw(const PrintedJob& job) const;

private:
    int dpi_;
    PrinterMemory memory_;
};

// "10:15:02  100 × 70 mm  3 copies", as the printer's list shows a job; a job that
// prints nothing says what it stored, or that it was refused.
QString describe(const PrintedJob& job, int dpi);

}  // namespace virtualprinter

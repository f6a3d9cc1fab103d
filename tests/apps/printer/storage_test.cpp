// Stored formats (^DF, ^XF, ^FN, ^FV), the printer's memory between jobs, and the
// bounded history a window keeps.
#include <gtest/gtest.h>

#include "labelhistory.h"
#include "labeltesting.h"
#include "printerlimits.h"

using namespace virtualprinter;
using namespace testsupport;

namespace {

// The fixed time is what makes the "10:15:02" in the expected lines. The last value is the refused
// size, 0 for a job that was accepted.
ReceivedLabel job(const QByteArray& zpl) { return {QDateTime(QDate(2026, 12, 17), QTime(10, 15, 2)), zpl, true, 0}; }

// A parcel label's layout, stored once: the consignee and the tracking number are its fields.
const QByteArray kStoredParcel = "^XA^DFR:PARCEL.ZPL^FS^PW600^LL400"
                                 "^FO20,20^A0N,40,40^FN1^FDNOME^FS"
                                 "^FO20,80^A0N,30,30^FN2^FS"
                                 "^BY2^FO20,150^BCN,80,Y,N,N^FN3^FS^XZ";

}  // namespace

// take() runs a job against the printer's memory and tells its effect; draw() makes the image
// afterwards. The recall has to give the same dots as the layout with its data written in place.
TEST(StoredFormats, AStoredFormatPrintsNothingAndARecallDrawsItFilled) {
    LabelPrinter printer(203);
    const PrintedJob stored = printer.take(job(kStoredParcel));
    EXPECT_FALSE(stored.effect.prints);
    EXPECT_EQ(stored.effect.stored, QStringList{QStringLiteral("R:PARCEL.ZPL")});
    EXPECT_EQ(describe(stored, 203), QStringLiteral("10:15:02  stored R:PARCEL.ZPL"));
    const LabelDrawing nothing = printer.draw(stored);
    EXPECT_TRUE(nothing.image.isNull());
    EXPECT_EQ(nothing.notes, QStringList{QStringLiteral("nothing printed: stored R:PARCEL.ZPL")});

    // Field 1 replaces its stored NOME, field 2 had no data, and its ^FV fills it just as ^FD
    // would. The size comes from the stored format, the number of copies from the recall.
    const PrintedJob recall = printer.take(job("^XA^XFR:PARCEL.ZPL^FS^FN1^FDFRIGORIFICO SUL^FS^FN2^FVRUA DAS FLORES 100^FS"
                                               "^FN3^FD>;123456789012^FS^PQ2^XZ"));
    // At 203 dpi there are about 8 dots to the millimetre: 600 / 8 = 75 and 400 / 8 = 50.
    EXPECT_EQ(describe(recall, 203), QStringLiteral("10:15:02  75 × 50 mm  2 copies"));
    const LabelDrawing filled = printer.draw(recall);
    EXPECT_TRUE(filled.notes.isEmpty()) << joined(filled.notes);
    // The same as the layout written out with its data.
    const LabelDrawing written = drawLabel("^XA^PW600^LL400^FO20,20^A0N,40,40^FDFRIGORIFICO SUL^FS"
                                           "^FO20,80^A0N,30,30^FDRUA DAS FLORES 100^FS"
                                           "^BY2^FO20,150^BCN,80,Y,N,N^FD>;123456789012^FS^XZ",
                                           203);
    // Compares every pixel, so a field that moved or changed its font shows up even where the text
    // is right.
    EXPECT_EQ(filled.image, written.image);
}

TEST(StoredFormats, AFieldLeftUnfilledPrintsItsStoredDataAndAMissingFormatIsNoted) {
    LabelPrinter printer(203);
    printer.take(job(kStoredParcel));
    // The recall gives neither drive nor extension and still finds R:PARCEL.ZPL. Field 3 has
    // neither stored nor given data, so the expected drawing has no bar code at all.
    const LabelDrawing partial = printer.draw(printer.take(job("^XA^XFPARCEL^FS^FN2^FDSO A RUA^FS^XZ")));
    EXPECT_EQ(partial.image, drawLabel("^XA^PW600^LL400^FO20,20^A0N,40,40^FDNOME^FS^FO20,80^A0N,30,30^FDSO A RUA^FS^XZ", 203).image);
    const LabelDrawing missing = printer.draw(printer.take(job("^XA^XFR:OUTRO.ZPL^FS^FN1^FDX^FS^XZ")));
    EXPECT_EQ(missing.notes, QStringList{QStringLiteral("not drawn: ^XF R:OUTRO.ZPL (no such format is stored)")});
    // Data for a field of a format that was not found leave no ink, though the drawing still
    // carries its note.
    EXPECT_EQ(inkIn(missing.image, missing.image.rect()), 0);
}

// Both recalls are the same text, and only what R:F.ZPL held on their arrival tells them apart.
TEST(StoredFormats, ALabelIsDrawnWithTheMemoryItFoundHoweverLateItIsDrawn) {
    LabelPrinter printer(203);
    printer.take(job("^XA^DFR:F.ZPL^FS^FO10,10^GB50,50,50^FS^XZ"));
    const PrintedJob first = printer.take(job("^XA^PW600^LL400^XFR:F.ZPL^FS^XZ"));
    // Replaces the format before the first label has been drawn. If draw() looked in the printer's
    // present memory, both labels would show the box at 100,100.
    printer.take(job("^XA^DFR:F.ZPL^FS^FO100,100^GB20,20,20^FS^XZ"));
    const PrintedJob second = printer.take(job("^XA^PW600^LL400^XFR:F.ZPL^FS^XZ"));
    EXPECT_EQ(inkedBounds(printer.draw(first).image), QRect(10, 10, 50, 50));
    EXPECT_EQ(inkedBounds(printer.draw(second).image), QRect(100, 100, 20, 20));
}

// Storing, refusing, deleting and replacing are followed on one memory, so each step depends on
// what the earlier ones left in it.
TEST(PrinterMemory, StoresNoMoreThanItsSizeAndSaysWhatItRefused) {
    PrinterMemory memory;
    // Graphics of 4 MB each (4,096 rows of 1,024 bytes): the ninth does not fit.
    JobEffect last;
    for (int i = 1; i <= 9; ++i) {
        // Each pass overwrites the effect, so after the loop it holds the notes of the ninth
        // download alone. Eight graphics make 8 × 4,194,304 = 33,554,432 bytes.
        last = memory.take(splitCommands("~DGR:G" + QByteArray::number(i) + ".GRF,4194304,1024,,"));
    }
    EXPECT_LE(memory.storedBytes(), kMaxStoredBytes);
    EXPECT_EQ(last.notes, QStringList{QStringLiteral("not stored: R:G9.GRF (the printer's memory is full)")});
    // Deleting makes room; replacing an object counts it once.
    memory.take(splitCommands("^XA^IDR:G1.GRF^XZ"));
    EXPECT_TRUE(memory.take(splitCommands("~DGR:G9.GRF,4194304,1024,,")).notes.isEmpty());
    // The memory is full again with G2 to G9. If the old G9 were still counted beside the new one,
    // this would be a ninth graphic and be refused like the first attempt.
    EXPECT_TRUE(memory.take(splitCommands("~DGR:G9.GRF,4194304,1024,,")).notes.isEmpty());
    EXPECT_NE(memory.graphic(QStringLiteral("R:G9.GRF")), nullptr);
    // A null pointer is the answer for a name that is not stored.
    EXPECT_EQ(memory.graphic(QStringLiteral("R:G1.GRF")), nullptr);
}

TEST(LabelHistory, KeepsTheNewestLabelsWithinItsBounds) {
    LabelHistory history(203);
    // Many small labels: at most kMaxLabels kept, the oldest going first.
    int dropped = 0;
    for (int i = 0; i < LabelHistory::kMaxLabels + 5; ++i) {
        // add() returns how many old labels had to go to make room, so the sum over the loop is
        // the total dropped.
        dropped += history.add(job("^XA^FO10,10^A0N,30,30^FD" + QByteArray::number(i) + "^FS^XZ"));
    }
    EXPECT_EQ(history.size(), LabelHistory::kMaxLabels);
    EXPECT_EQ(dropped, 5);
    // Counts every label that came in, the dropped ones too, unlike size().
    EXPECT_EQ(history.received(), LabelHistory::kMaxLabels + 5);
    // Index 0 is the oldest label kept. The data count from 0, so with 0 to 4 gone the first one
    // left says 5.
    EXPECT_TRUE(history.job(0).label.zpl.contains("^FD5^FS"));
    // Large labels: at most kMaxBytes of them.
    const QByteArray large = "^XA^FO10,10^A0N,30,30^FD" + QByteArray(3 * 1024 * 1024, 'X') + "^FS^XZ";
    // Twenty labels of a little over 3 MB come to more than 60 MB, and they push out the small
    // ones as well.
    for (int i = 0; i < 20; ++i) history.add(job(large));
    qsizetype kept = 0;
    for (int i = 0; i < history.size(); ++i) kept += history.job(i).label.zpl.size();
    EXPECT_LE(kept, LabelHistory::kMaxBytes);
    // The lower bound catches a history that drops more than it must; two large labels of slack
    // leave room for the one that no longer fitted.
    EXPECT_GE(kept, LabelHistory::kMaxBytes - 2 * large.size());
    // Without ^PW and ^LL the label has the default size, 100 × 150 mm.
    EXPECT_EQ(history.line(history.size() - 1), QStringLiteral("10:15:02  100 × 150 mm  1 copy"));
}

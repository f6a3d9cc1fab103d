// Inputs that once stalled the printer or blew up its memory, and others of their kind:
// each is drawn to the end or refused, with the note that says so. How long they take
// and how much memory they need is measured in printer_bench.
#include <gtest/gtest.h>

#include "graphicdata.h"
#include "hostilelabels.h"
#include "labelprinter.h"
#include "labelstream.h"
#include "labeltesting.h"
#include "printerlimits.h"

using namespace virtualprinter;
using namespace testsupport;
using namespace hostile;

// Each case gets its own drawing at 203 dpi. The loop asks two things of it: that an image exists
// unless the input turned out to store a format, and that the expected note, if there is one, is
// among the notes.
TEST(Robustness, HostileFormatsAreDrawnToTheEndWithTheirNotes) {
    struct Case {
        const char* what;
        QByteArray zpl;
        // Compared as a prefix, so "not drawn: ^BQ (" accepts whatever reason follows the bracket.
        const char* note;  // a note the drawing must carry; empty for none
    };
    // The repeated box covers 800 × 1200 = 960,000 dots each time, so about 200 of the 100,000 use
    // up the ink the note speaks of and the rest are skipped.
    const Case cases[] = {
        {"a very wide field block of many words", "^XA^FO0,0^FB30000,1,0,J^A0N,20,20^FD" + words(8000) + "^FS^XZ", ""},
        {"a narrow field block of many words", "^XA^FO0,0^FB100,3^A0N,20,20^FD" + words(8000) + "^FS^XZ", ""},
        {"many different character sets",
         "^XA" + [] {
             // The numbers run from 100 to 20099, all different; the note looked for names the
             // last one, so the drawing must have read through to the end.
             QByteArray sets;
             for (int i = 100; i < 20100; ++i) sets += "^CI" + QByteArray::number(i);
             return sets;
         }() + "^XZ",
         "not drawn: ^CI20099 (read as the default character set)"},
        {"a box the size of the label, a hundred thousand times", "^XA" + repeated("^FO0,0^GB800,1200,800^FS", 100000) + "^XZ",
         "not drawn: the fields after the ink of 200 labels"},
        {"a graphic larger than any label", "^XA^FO0,0^GFA,99999999,99999999,1250,::::^FS^XZ",
         "not drawn: ^GF (99999999 bytes is more than the 8388608 a graphic may take)"},
        {"a compressed graphic that inflates beyond its size",
         [] {
             // qCompress puts a four-byte length before the zlib stream, and mid(4) takes it off.
             // The 16 MB of 0xFF shrink to a short text, while the command declares only 1000
             // bytes; the checksum is right, so the data are not turned away for that.
             const QByteArray text = qCompress(QByteArray(16 * 1024 * 1024, '\xFF'), 9).mid(4).toBase64();
             return "^XA^FO0,0^GFA,1000,1000,10,:Z64:" + text + ":" + QByteArray::number(zb64Crc(text), 16) + "^FS^XZ";
         }(),
         ""},
        {"a huge font", "^XA^FO0,0^A0N,32000,32000^FDXX^FS^XZ", ""},
        {"fields far off the label", "^XA^FO99999999,-99999999^GB99999999,99999999,99999999^FS^FO-5000,-5000^A0N,99,99^FDX^FS^XZ", ""},
        {"a QR code of too much data", "^XA^FO0,0^BQN,2,10^FDQA," + QByteArray(20000, 'A') + "^FS^XZ", "not drawn: ^BQ ("},
        {"a field of many field data", "^XA^FO0,0^A0N,20,20" + repeated("^FDX", 100000) + "^FS^XZ", ""},
        {"random bytes", randomBytes(1 << 20), ""},
        {"random bytes in a format", "^XA" + randomBytes(1 << 20) + "^XZ", ""},
    };
    for (const Case& c : cases) {
        const LabelDrawing d = drawLabel(c.zpl, 203);
        // Random bytes may well hold ^DF, which stores the rest and prints nothing.
        const bool stored = std::any_of(d.notes.begin(), d.notes.end(), [](const QString& n) { return n.startsWith(QLatin1String("nothing printed")); });
        // The image must be null exactly when the format was stored: with stored false, isNull()
        // has to differ from true.
        EXPECT_NE(d.image.isNull(), !stored) << c.what;
        if (*c.note) {
            // A failure prints the first five notes only, as some of these inputs can leave very
            // many.
            EXPECT_TRUE(std::any_of(d.notes.begin(), d.notes.end(), [&](const QString& n) { return n.startsWith(QLatin1String(c.note)); }))
                << c.what << ": " << joined(d.notes.mid(0, 5));
        }
    }
}

TEST(Robustness, JobsLargerThanThePrintersBufferAreRefusedWithANote) {
    LabelStream stream;
    // The few bytes of commands around the 50 MB of data vanish in the rounding to "50.0 MB".
    const QByteArray huge = "^XA^FO10,10^A0N,30,30^FD" + QByteArray(50 * 1024 * 1024, 'X') + "^FS^XZ";
    const LabelStream::Arrived arrived = stream.feed(huge);
    // Fatal, because the next line reads jobs[0].
    ASSERT_EQ(arrived.jobs.size(), 1u);
    // The refused size travels with the label from the stream to the printer; the note gets its
    // 50.0 MB from there.
    const ReceivedLabel received{QDateTime(QDate(2026, 12, 17), QTime(9, 0)), arrived.jobs[0].bytes, true, arrived.jobs[0].refusedSize};
    LabelPrinter printer(203);
    const PrintedJob job = printer.take(received);
    EXPECT_EQ(describe(job, 203), QStringLiteral("09:00:00  refused: 50.0 MB is more than the printer's 8.0 MB buffer"));
    const LabelDrawing drawing = printer.draw(job);
    EXPECT_TRUE(drawing.image.isNull());
    // The drawing's note is the history line without its time.
    EXPECT_EQ(drawing.notes, QStringList{QStringLiteral("refused: 50.0 MB is more than the printer's 8.0 MB buffer")});
}

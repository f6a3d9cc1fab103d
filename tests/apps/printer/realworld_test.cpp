// Labels written in the style of those plants and carriers print (labels/*.zpl): a
// parcel label, a GS1 logistic label, a meat product label and a stored layout with its
// recall. Each draws as its golden image, which was looked at, and its symbols read back.
#include <gtest/gtest.h>

#include <QFile>

#include "barcodereader.h"
#include "labelprinter.h"
#include "labelstream.h"
#include "labeltesting.h"
#include "support/qstringprinter.h"

using namespace virtualprinter;
using namespace testsupport;

namespace {

QByteArray labelFile(const char* name) {
    QFile file(QStringLiteral(LABELS_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The jobs of a file as a sender would send it, taken by one printer in their order.
std::vector<PrintedJob> printed(const QByteArray& sent, LabelPrinter& printer) {
    LabelStream stream;
    std::vector<PrintedJob> jobs;
    for (const StreamJob& job : stream.feed(sent).jobs) jobs.push_back(printer.take({QDateTime(), job.bytes, true, 0}));
    return jobs;
}

}  // namespace

TEST(RealWorldLabels, DrawAsTheirGoldenImagesAndTheirSymbolsReadBack) {
    struct Label {
        const char* file;
        const char* golden;
        QStringList notes;
        QStringList zbar;   // what zbarimg reads, in its order
        std::vector<std::pair<QRect, QString>> zxing;  // what ZXing reads of each two-dimensional symbol alone
        int copies;
    };
    const QString gs(QChar(0x1D));
    const QString fontD = QStringLiteral("font D drawn with the scalable font");
    const Label labels[] = {
        {"shipping_4x6.zpl", "shipping_4x6_203.png", {fontD},
         {QStringLiteral("1Z00004951000001"), QStringLiteral("420152382802")},
         {{QRect(600, 880, 200, 160), QStringLiteral("DataMatrix:]d11Z00004951;PITTSBURGH;PA;15238")},
          {QRect(10, 1020, 520, 140),
           QStringLiteral("PDF417:]L21Z00004951|MERCADO CENTRAL DO NORTE|1200 HARBOR BLVD|PITTSBURGH PA 15238-2802")}},
         1},
        {"sscc_4x6.zpl", "sscc_4x6_203.png", {},
         {QStringLiteral("00178912340000000016"), QStringLiteral("310204802510L2026-1217"),
          QStringLiteral("0217891234567892374") + QStringLiteral("0") + gs + QStringLiteral("15261231")},
         {},
         1},
        {"product_100x70.zpl", "product_100x70_203.png", {},
         {QStringLiteral("https://rastreio.example/7891234567895/L7"), QStringLiteral("7891234567895")},
         {},
         1},
        {"stored_format.zpl", "stored_format_203.png", {fontD}, {QStringLiteral("000012345007")},
         {{QRect(540, 220, 200, 200), QStringLiteral("DataMatrix:]d1CX00012345007")}},
         2},
    };
    for (const Label& l : labels) {
        LabelPrinter printer(203);
        const std::vector<PrintedJob> jobs = printed(labelFile(l.file), printer);
        ASSERT_FALSE(jobs.empty()) << l.file;
        const PrintedJob& last = jobs.back();
        EXPECT_EQ(last.facts.copies, l.copies) << l.file;
        const LabelDrawing drawing = printer.draw(last);
        EXPECT_EQ(drawing.notes, l.notes) << l.file;
        const QImage golden(goldenPath(l.golden));
        ASSERT_FALSE(golden.isNull()) << l.golden;
        EXPECT_LT(differingShare(drawing.image, golden), 0.002) << l.file;
        EXPECT_EQ(readBarcodes(drawing.image), l.zbar) << l.file;
        for (const auto& [area, read] : l.zxing) {
            EXPECT_EQ(readSymbols(drawing.image.copy(area)), QStringList{read}) << l.file;
        }
    }
}

TEST(RealWorldLabels, TheParcelLabelsMaxiCodeCarriesItsShipment) {
    LabelPrinter printer(203);
    const std::vector<PrintedJob> jobs = printed(labelFile("shipping_4x6.zpl"), printer);
    ASSERT_EQ(jobs.size(), 1u);
    // The MaxiCode alone, so that the reader looks at it only.
    const QImage maxiCode = printer.draw(jobs[0]).image.copy(30, 360, 250, 240);
    const QStringList read = readSymbols(maxiCode);
    ASSERT_EQ(read.size(), 1) << joined(read);
    EXPECT_TRUE(read[0].startsWith(QStringLiteral("MaxiCode:"))) << joined(read);
    EXPECT_TRUE(read[0].contains(QStringLiteral("152382802"))) << joined(read);
    EXPECT_TRUE(read[0].contains(QStringLiteral("1Z00004951"))) << joined(read);
}

// Graphics (^GF, ~DG with ^XG, ^IM, ^IL) and shapes (^GB, ^GC, ^GD, ^GE).
#include <gtest/gtest.h>

#include "graphicdata.h"
#include "labelprinter.h"
#include "labeltesting.h"

using namespace virtualprinter;
using namespace testsupport;

namespace {

// A 16 × 4 dot graphic: a full row, two rows with their left four dots, and a row with
// all but its left four.
const char kPlainHex[] = "FFFFF000F0000FFF";
const bool kRows[4][16] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
};

// The graphic drawn at (x, y), each dot `mx` × `my`, and nothing else.
void expectGraphicAt(const QImage& image, int x, int y, int mx = 1, int my = 1, const std::string& what = {}) {
    for (int row = 0; row < 4 * my; ++row) {
        for (int column = 0; column < 16 * mx; ++column) {
            ASSERT_EQ(inked(image, x + column, y + row), kRows[row / my][column / mx])
                << what << ": dot " << column << ", " << row;
        }
    }
    EXPECT_EQ(inkIn(image, image.rect()), 36 * mx * my) << what;
}

QByteArray zb64(const QByteArray& bytes, bool compressed) {
    // qCompress puts the length before the zlib stream.
    const QByteArray payload = compressed ? qCompress(bytes).mid(4) : bytes;
    const QByteArray text = payload.toBase64();
    return (compressed ? ":Z64:" : ":B64:") + text + ":" + QByteArray::number(zb64Crc(text), 16).rightJustified(4, '0').toUpper();
}

}  // namespace

TEST(Graphics, TheCrcOfBase64DataIsTheXmodemOne) { EXPECT_EQ(zb64Crc("123456789"), 0x31C3); }

TEST(Graphics, GraphicFieldsDecodeEveryEncodingToTheSameDots) {
    const QByteArray bytes = QByteArray::fromHex(kPlainHex);
    struct Case {
        const char* what;
        QByteArray field;
    };
    const Case cases[] = {
        {"hexadecimal", QByteArray("^GFA,8,8,2,") + kPlainHex},
        {"hexadecimal over lines", "^GFA,8,8,2,FFFF\r\nF000\r\nF000\r\n0FFF"},
        // ! fills a row with ones, ',' with zeros, ':' repeats the row before, I repeats 3 times.
        {"compressed hexadecimal", "^GFA,8,8,2,!F,:0IF"},
        {"compressed repeat counts", "^GFA,8,8,2,JFF,:0IF"},
        {"Base64", "^GFA,8,8,2," + zb64(bytes, false)},
        {"Z64", "^GFA,8,8,2," + zb64(bytes, true)},
        {"binary", "^GFB,8,8,2," + bytes},
    };
    for (const Case& c : cases) {
        const LabelDrawing d = draw("^FO100,50" + c.field + "^FS");
        EXPECT_TRUE(d.notes.isEmpty()) << c.what << ": " << joined(d.notes);
        expectGraphicAt(d.image, 100, 50, 1, 1, c.what);
    }
}

TEST(Graphics, DamagedOrOversizedGraphicDataIsNotDrawnAndSaysWhy) {
    const QByteArray good = zb64(QByteArray::fromHex(kPlainHex), true);
    QByteArray badCrc = good;
    badCrc[badCrc.size() - 1] = badCrc.endsWith('0') ? '1' : '0';
    struct Case {
        QByteArray field;
        const char* note;
    };
    const Case cases[] = {
        {"^GFA,8,8,2," + badCrc, "not drawn: ^GF (its CRC does not match its data)"},
        {"^GFA,8,8,2,:Z64:eJzz:" + QByteArray::number(zb64Crc("eJzz"), 16), "not drawn: ^GF (its compressed data is damaged)"},
        {"^GFA,99999999,99999999,100,FF", "not drawn: ^GF (99999999 bytes is more than the 8388608 a graphic may take)"},
        {"^GFA,8,8,0,FF", "not drawn: ^GF (it has no size)"},
        {"^GFC,8,8,2,FF", "not drawn: ^GF (compressed binary data)"},
    };
    for (const Case& c : cases) {
        const LabelDrawing d = draw("^FO100,50" + c.field + "^FS");
        EXPECT_EQ(inkIn(d.image, d.image.rect()), 0) << c.field.toStdString();
        EXPECT_EQ(d.notes, QStringList{QString::fromLatin1(c.note)}) << c.field.toStdString();
    }
}

TEST(Graphics, AGraphicsBlankDotsLeaveWhatLiesUnderThemAndReversedItTurnsThem) {
    const QByteArray graphic = QByteArray("^GFA,8,8,2,") + kPlainHex;
    const LabelDrawing over = draw("^FO100,50^GB16,4,4^FS^FO100,50" + graphic + "^FS");
    EXPECT_EQ(inkIn(over.image, QRect(100, 50, 16, 4)), 64);
    const LabelDrawing reversed = draw("^FO100,50^GB16,4,4^FS^FO100,50^FR" + graphic + "^FS");
    EXPECT_EQ(inkIn(reversed.image, QRect(100, 50, 16, 4)), 64 - 36);
}

TEST(Graphics, StoredGraphicsAreRecalledMagnifiedMovedAndDeleted) {
    LabelPrinter printer(203);
    const auto print = [&](const QByteArray& zpl) { return printer.draw(printer.take({QDateTime(), zpl, true, 0})); };
    // A download outside a format prints nothing and says what it stored.
    const LabelDrawing stored = print(QByteArray("~DGR:LOGO.GRF,8,2,") + kPlainHex + "\r\n");
    EXPECT_TRUE(stored.image.isNull());
    EXPECT_EQ(stored.notes, QStringList{QStringLiteral("nothing printed: stored R:LOGO.GRF")});

    const LabelDrawing recalled = print("^XA^PW600^LL400^FO100,50^XGR:LOGO.GRF,2,3^FS^XZ");
    EXPECT_TRUE(recalled.notes.isEmpty()) << joined(recalled.notes);
    expectGraphicAt(recalled.image, 100, 50, 2, 3, "^XG magnified");
    // Name without drive and extension, and ^IM at its dots.
    expectGraphicAt(print("^XA^PW600^LL400^FO10,20^XGLOGO^FS^XZ").image, 10, 20, 1, 1, "^XG by its short name");
    expectGraphicAt(print("^XA^PW600^LL400^FO30,40^IMR:LOGO.GRF^FS^XZ").image, 30, 40, 1, 1, "^IM");
    expectGraphicAt(print("^XA^PW600^LL400^ILR:LOGO.GRF^XZ").image, 0, 0, 1, 1, "^IL");

    // A format may download and recall in one; ^ID deletes, with wildcards.
    expectGraphicAt(print(QByteArray("^XA^PW600^LL400~DGE:X.GRF,8,2,") + kPlainHex + "^FO5,5^XGE:X.GRF^FS^XZ").image, 5, 5, 1, 1,
                    "downloaded in the format");
    const LabelDrawing deleted = print("^XA^IDR:*.GRF^PW600^LL400^FO100,50^XGR:LOGO.GRF^FS^FO5,5^XGE:X.GRF^FS^XZ");
    EXPECT_EQ(deleted.notes, QStringList{QStringLiteral("not drawn: ^XG R:LOGO.GRF (no such graphic is stored)")});
    EXPECT_EQ(inkIn(deleted.image, deleted.image.rect()), 36);
}

TEST(Graphics, ShapesMatchTheirGoldenImage) {
    // Boxes square and rounded, a line, circles, ellipses and diagonals both ways, black and white.
    const LabelDrawing drawing = draw(
        "^FO10,10^GB150,100,4^FS^FO180,10^GB150,100,10,B,4^FS^FO350,10^GB200,0,3^FS^FO350,40^GB200,70,70^FS"
        "^FO370,55^GB160,40,40,W,8^FS^FO10,130^GC100,5^FS^FO130,130^GC100,50^FS^FO250,130^GE200,100,6^FS"
        "^FO470,130^GE100,60,60^FS^FO10,260^GD120,120,8,B,R^FS^FO150,260^GD120,120,8,B,L^FS"
        "^FO290,260^GD200,60,20,B,/^FS^FO290,330^GD200,60,20,B,\\^FS");
    EXPECT_TRUE(drawing.notes.isEmpty()) << joined(drawing.notes);
    const QImage golden(goldenPath("shapes_203.png"));
    ASSERT_FALSE(golden.isNull());
    EXPECT_LT(differingShare(drawing.image, golden), 0.002);
}

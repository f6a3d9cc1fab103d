#include <gtest/gtest.h>

#include <QImage>

#include "barcodereader.h"
#include "labeldrawing.h"

using namespace virtualprinter;

namespace {

bool inked(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

int inkIn(const QImage& image, const QRect& area) {
    int dots = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) dots += inked(image, x, y) ? 1 : 0;
    }
    return dots;
}

// Share of the dots whose ink differs; 1 for images of different sizes.
double differingShare(const QImage& drawn, const QImage& golden) {
    if (drawn.size() != golden.size()) return 1;
    int differ = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) differ += inked(drawn, x, y) != inked(golden, x, y) ? 1 : 0;
    }
    return double(differ) / (drawn.width() * drawn.height());
}

LabelDrawing draw(const QByteArray& fields, int dpi = 203) {
    return drawLabel("^XA^CI28^PW600^LL400" + fields + "^XZ", dpi);
}

}  // namespace

TEST(LabelDrawing, TextAndBoxMatchTheirGoldenImagesAtEachResolution) {
    struct Golden {
        const char* file;
        int dpi;
        const char* zpl;
    };
    // The same 40 × 20 mm label at 8 and 12 dots per mm.
    const Golden goldens[] = {
        {"text_box_203.png", 203,
         "^XA^PW320^LL160^FO8,8^GB304,144,3^FS^FO24,24^A0N,30,26^FDCAIXA 42^FS"
         "^FO24,70^A0N,22,20^FDPESO 12,345 KG^FS^FO200,100^A0N,28,28^FDOK^FS^XZ"},
        {"text_box_300.png", 300,
         "^XA^PW480^LL240^FO12,12^GB456,216,4^FS^FO36,36^A0N,45,39^FDCAIXA 42^FS"
         "^FO36,105^A0N,33,30^FDPESO 12,345 KG^FS^FO300,150^A0N,42,42^FDOK^FS^XZ"},
    };
    for (const Golden& g : goldens) {
        const LabelDrawing drawing = drawLabel(g.zpl, g.dpi);
        EXPECT_TRUE(drawing.notes.isEmpty()) << g.file;
        const QImage golden(QStringLiteral(GOLDEN_DIR "/") + QLatin1String(g.file));
        ASSERT_FALSE(golden.isNull()) << g.file;
        EXPECT_LT(differingShare(drawing.image, golden), 0.01) << g.file;
    }
}

TEST(LabelDrawing, FieldsLandWhereLabelHomeShiftAndOriginPutThem) {
    // Label home (20, 30), shifted 10 dots left: a 20-dot square at ^FO5,5 covers 15..34 × 35..54;
    // ^FT names its bottom left corner instead.
    for (const char* origin : {"^FO5,5", "^FT5,25"}) {
        const LabelDrawing d = draw(QByteArray("^LH20,30^LS10") + origin + "^GB20,20,20^FS");
        EXPECT_TRUE(inked(d.image, 15, 35) && inked(d.image, 34, 54)) << origin;
        EXPECT_EQ(inkIn(d.image, d.image.rect()), 20 * 20) << origin;
    }
}

TEST(LabelDrawing, SizeComesFromWidthAndLengthElseOneHundredByOneHundredFiftyMillimetres) {
    struct Case {
        const char* zpl;
        int dpi;
        QSize dots;
    };
    const Case cases[] = {
        {"^XA^XZ", 203, {800, 1200}},
        {"^XA^XZ", 300, {1200, 1800}},
        {"^XA^XZ", 600, {2400, 3600}},
        {"^XA^PW800^LL560^XZ", 203, {800, 560}},
        {"^XA^LL900^XZ", 300, {1200, 900}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawLabel(c.zpl, c.dpi).image.size(), c.dots) << c.zpl << " " << c.dpi;
    }
}

TEST(LabelDrawing, CopiesComeFromPrintQuantity) {
    EXPECT_EQ(draw("^FO10,10^A0N,30,30^FDTRES^FS^PQ3,0,1,Y").copies, 3);
    EXPECT_EQ(draw("^FO10,10^A0N,30,30^FDUMA^FS").copies, 1);
    EXPECT_EQ(readLabelFacts("^XA^PQ3^XZ", 203).copies, 3);
}

TEST(LabelDrawing, BarcodesDecodeToTheDataSent) {
    struct Symbol {
        const char* what;
        const char* field;
        const char* data;
    };
    const Symbol symbols[] = {
        {"Code 128 with subset switches", "^BY2^FO40,40^BCN,80,Y,N,N^FD>:CX-0042>>1^FS", "CX-0042>1"},
        {"Code 128 of digits", "^BY2^FO40,40^BCN,80,Y,N,N^FD00000099007^FS", "00000099007"},
        {"Code 128 turned", "^BY2^FO40,40^BCR,80,Y,N,N^FD12345^FS", "12345"},
        {"EAN-13 with its check digit", "^BY2^FO40,40^BEN,80,Y,N^FD789012345678^FS", "7890123456784"},
        {"QR code", "^FO40,40^BQN,2,5^FDQA,PRE-ETIQUETA 123;LOTE 7^FS", "PRE-ETIQUETA 123;LOTE 7"},
        {"Code 39", "^BY2^FO40,40^B3N,N,80,Y,N^FDCX42-A^FS", "CX42-A"},
        {"Interleaved 2 of 5", "^BY3^FO40,40^B2N,80,Y,N,N^FD12345678^FS", "12345678"},
    };
    for (const Symbol& s : symbols) {
        const LabelDrawing drawing = draw(s.field);
        EXPECT_TRUE(drawing.notes.isEmpty()) << s.what << ": " << drawing.notes.join(", ").toStdString();
        EXPECT_EQ(testsupport::readBarcodes(drawing.image), QStringList{QString::fromUtf8(s.data)}) << s.what;
    }
}

TEST(LabelDrawing, FieldDataIsReadInTheLabelsCharacterSet) {
    const QString accented = QStringLiteral("AÇÃO: LÍNGUA, CORAÇÃO, PÊSSEGO");
    const auto label = [](const QByteArray& charset, const QByteArray& data, const QByteArray& hex = {}) {
        return drawLabel("^XA" + charset + "^PW700^LL100^FO10,10^A0N,40,36" + hex + "^FD" + data + "^FS^XZ", 203).image;
    };
    const QImage latin1 = label("^CI0", accented.toLatin1());
    EXPECT_EQ(label("^CI28", accented.toUtf8()), latin1);
    EXPECT_EQ(label("^CI28", accented.toUtf8().toHex('_').prepend('_').toUpper(), "^FH"), latin1);
    EXPECT_NE(label("^CI0", accented.toUtf8()), latin1);
    EXPECT_NE(label("^CI28", QStringLiteral("ACAO: LINGUA, CORACAO, PESSEGO").toUtf8()), latin1);
}

TEST(LabelDrawing, WhatItCannotDrawIsListedUnderTheLabelOnce) {
    const LabelDrawing drawing = draw("^FO10,10^XGR:LOGO.GRF,1,1^FS^FO10,100^XGR:LOGO.GRF,1,1^FS"
                                      "^BY2^FO20,200^BEN,50,Y,N^FDABC^FS^FO10,300^ADN,18,10^FDX^FS");
    ASSERT_EQ(drawing.notes.size(), 3) << drawing.notes.join(", ").toStdString();
    EXPECT_EQ(drawing.notes[0], QStringLiteral("not drawn: ^XG"));
    EXPECT_TRUE(drawing.notes[1].startsWith(QStringLiteral("not drawn: ^BE ("))) << drawing.notes[1].toStdString();
    EXPECT_EQ(drawing.notes[2], QStringLiteral("font D drawn with the scalable font"));
}

TEST(LabelDrawing, AReversedFieldTurnsBlackToWhiteAndWhiteToBlack) {
    const LabelDrawing d = draw("^FO0,0^GB100,100,100^FS^FO50,50^FR^GB100,100,100^FS");
    EXPECT_TRUE(inked(d.image, 25, 25));
    EXPECT_FALSE(inked(d.image, 75, 75));
    EXPECT_TRUE(inked(d.image, 125, 125));
}

TEST(LabelDrawing, AFieldBlockWrapsWithinItsWidth) {
    const LabelDrawing d = draw("^FO0,0^FB200,3,0,L,0^A0N,30,30^FDUMA DUAS TRES QUATRO CINCO^FS");
    EXPECT_EQ(inkIn(d.image, QRect(200, 0, 400, 400)), 0);
    EXPECT_GT(inkIn(d.image, QRect(0, 30, 200, 30)), 0);
    EXPECT_GT(inkIn(d.image, QRect(0, 60, 200, 30)), 0);
}

// Every bar code command draws a symbol that readers take back to the data sent: zbarimg
// for the linear symbols and QR, ZXing for the rest; Code 11, which neither reads, is
// checked against the modules libzint encodes.
#include <gtest/gtest.h>

#include <zint.h>

#include "barcodereader.h"
#include "labeltesting.h"
#include "support/qstringprinter.h"

using namespace virtualprinter;
using namespace testsupport;

namespace {

struct Symbol {
    const char* what;
    const char* field;
    const char* read;
};

// Each symbol drawn alone, with no note, reads back as told.
template <size_t N>
void expectReadBack(const Symbol (&symbols)[N], QStringList (*reader)(const QImage&)) {
    for (const Symbol& s : symbols) {
        const LabelDrawing drawing = draw(s.field);
        EXPECT_TRUE(drawing.notes.isEmpty()) << s.what << ": " << joined(drawing.notes);
        EXPECT_EQ(reader(drawing.image), QStringList{QString::fromLatin1(s.read)}) << s.what;
    }
}

}  // namespace

TEST(Barcodes, LinearSymbolsAndQrReadBackWithZbar) {
    const Symbol symbols[] = {
        {"Code 128, subset B by default", "^BY2^FO40,40^BCN,80,Y,N,N^FDCX-0042^FS", "CX-0042"},
        {"Code 128 with a start code and '>' written >0", "^BY2^FO40,40^BCN,80,Y,N,N^FD>:CX-0042>01^FS", "CX-0042>1"},
        {"Code 128 of digits in subset C", "^BY2^FO40,40^BCN,80,Y,N,N^FD>;0012345678^FS", "0012345678"},
        {"Code 128 switching from C to B", "^BY2^FO40,40^BCN,80,Y,N,N^FD>;123456>6LOTE^FS", "123456LOTE"},
        {"Code 128 turned", "^BY2^FO40,40^BCR,80,Y,N,N^FD12345^FS", "12345"},
        {"Code 128 in automatic mode", "^BY2^FO40,40^BCN,80,Y,N,N,A^FDLOTE 20261217 A^FS", "LOTE 20261217 A"},
        {"Code 128 at the ^FW orientation", "^FWI^BY2^FO40,40^BCN,80^FS^FO40,40^BC,80^FDINVERTIDO^FS", "INVERTIDO"},
        {"EAN-13 with its check digit", "^BY2^FO40,40^BEN,80,Y,N^FD789012345678^FS", "7890123456784"},
        {"EAN-8", "^BY3^FO40,40^B8N,80,Y,N^FD1234567^FS", "12345670"},
        // zbar reads UPC-A and UPC-E as the EAN-13 they stand for.
        {"UPC-A", "^BY2^FO40,40^BUN,80,Y,N,Y^FD07000002198^FS", "0070000021985"},
        {"UPC-E", "^BY3^FO40,40^B9N,80,Y,N,Y^FD0123456^FS", "0012345000065"},
        {"QR code", "^FO40,40^BQN,2,5^FDQA,PRE-ETIQUETA 123;LOTE 7^FS", "PRE-ETIQUETA 123;LOTE 7"},
        {"QR code, manual byte mode", "^FO40,40^BQN,2,5^FDHM,B0011https://x.y/^FS", "https://x.y/"},
        {"Code 39", "^BY2^FO40,40^B3N,N,80,Y,N^FDCX42-A^FS", "CX42-A"},
        {"Code 93", "^BY2^FO40,40^BAN,80,Y,N,N^FDCX42-A^FS", "CX42-A"},
        {"Interleaved 2 of 5", "^BY3^FO40,40^B2N,80,Y,N,N^FD12345678^FS", "12345678"},
        {"Codabar between A and B", "^BY3^FO40,40^BKN,N,80,Y,N,A,B^FD40156^FS", "A40156B"},
    };
    expectReadBack(symbols, readBarcodes);
}

TEST(Barcodes, GsOneCode128ReadsBackAsGsOne) {
    const Symbol symbols[] = {
        // FNC1 written >8 starts a GS1 symbol.
        {"mode N, SSCC", "^BY2^FO20,40^BCN,100,Y,N,N^FD>;>800123456789012345675^FS", "Code128:]C100123456789012345675"},
        {"mode N, FNC1 between fields", "^BY2^FO20,40^BCN,100,Y,N,N^FD>;>80109501101530003>810>6LOT7^FS", "Code128:]C10109501101530003\x1D" "10LOT7"},
        // Mode D: parentheses and spaces are printed, not encoded; FNC1 ends data of no fixed
        // length; the check digit of (01) is added.
        {"mode D", "^BY2^FO20,40^BCN,100,Y,N,N,D^FD(01)0950110153000(10)LOT 7(15)261231^FS", "Code128:]C1010950110153000310LOT7\x1D" "15261231"},
        // Mode U: 19 digits, then their check digit.
        {"mode U", "^BY2^FO20,80^BCN,100,Y,N,N,U^FD0012345678901234567^FS", "Code128:]C100123456789012345675"},
        {"mode U, short data filled with zeros", "^BY2^FO20,80^BCN,100,Y,N,N,U^FD00123^FS", "Code128:]C100123000000000000006"},
    };
    expectReadBack(symbols, readSymbols);
}

TEST(Barcodes, TheInterpretationLineGoesBelowOrAboveOrNowhere) {
    // The field starts at y = 100 with the line when it goes above, else with the 80-dot bars.
    struct Case {
        const char* field;
        bool line;
        bool above;
    };
    const Case cases[] = {
        {"^BCN,80,Y,N,N^FD12345678^FS", true, false},
        {"^BCN,80,Y,Y,N^FD12345678^FS", true, true},
        {"^BCN,80,N,N,N^FD12345678^FS", false, false},
        {"^BCN,80,,,,U^FD0012345678901234567^FS", true, true},
        {"^B3N,N,80,Y,Y^FD12345678^FS", true, true},
        {"^B3N,N,80,N,N^FD12345678^FS", false, false},
        {"^BEN,80,Y,Y^FD789012345678^FS", true, true},
    };
    for (const Case& c : cases) {
        const LabelDrawing d = draw("^BY2^FO40,100" + QByteArray(c.field));
        const QRect ink = inkedBounds(d.image);
        EXPECT_NEAR(ink.top(), 100, 2) << c.field;
        EXPECT_EQ(ink.height() > 85, c.line) << c.field;
        // The start character's first bar runs the bars' height.
        const QRect bar = inkedBounds(d.image.copy(40, 0, 2, 400));
        EXPECT_EQ(bar.top() > 110, c.above) << c.field;
        EXPECT_GE(bar.height(), 80) << c.field;
    }
    // Mode D prints its parentheses and the check digit it added.
    const QImage withLine = draw("^BY2^FO40,100^BCN,80,Y,N,N,D^FD(01)0950110153000^FS").image;
    const QImage textOnly = draw("^FO40,100^A0N,18,18^FD(01)09501101530003^FS").image;
    EXPECT_NEAR(inkIn(withLine, QRect(0, 181, 600, 30)), inkIn(textOnly, textOnly.rect()), inkIn(textOnly, textOnly.rect()) / 4);
}

TEST(Barcodes, TwoDimensionalSymbolsReadBackWithZxing) {
    const Symbol symbols[] = {
        {"Data Matrix", "^FO40,40^BXN,8,200^FDPRE-ETIQUETA 00012345007^FS", "DataMatrix:]d1PRE-ETIQUETA 00012345007"},
        {"Data Matrix with a character escape", "^FO40,40^BXN,8,200,,,,#^FDA#d066C^FS", "DataMatrix:]d1ABC"},
        {"GS1 Data Matrix", "^FO40,40^BXN,8,200,,,,_^FD_1010950110153000317261231" "10LOT7_1" "3102001234^FS",
         "DataMatrix:]d2010950110153000317261231" "10LOT7\x1D" "3102001234"},
        {"Data Matrix sized from ^BY", "^BY2,3,160^FO40,40^BXN,,200^FDABC^FS", "DataMatrix:]d1ABC"},
        {"PDF417", "^BY2,3^FO20,40^B7N,4,5,6^FDCAIXA 12345 PICANHA 12,345 KG LOTE 7^FS", "PDF417:]L2CAIXA 12345 PICANHA 12,345 KG LOTE 7"},
        {"truncated PDF417", "^BY2,3^FO20,40^B7N,4,5,6,,Y^FDLOTE 7^FS", "PDF417:]L2LOTE 7"},
        {"Aztec", "^FO40,40^B0N,6,N,0,N,1^FDPRE-ETIQUETA 42^FS", "Aztec:]z0PRE-ETIQUETA 42"},
        {"Aztec written ^BO", "^FO40,40^BON,6^FDPRE-ETIQUETA 42^FS", "Aztec:]z0PRE-ETIQUETA 42"},
    };
    expectReadBack(symbols, readSymbols);
}

TEST(Barcodes, MaxiCodeCarriesTheShipmentInItsPrimaryMessage) {
    // A parcel label's MaxiCode: class of service 001, country 840, ZIP 15238-2802, then the
    // transport data with its format header.
    const LabelDrawing drawing = draw(
        "^FO40,40^BD2^FH^FD001840152382802[)>_1E01_1D961Z00004951_1DUPSN_1D06X610_1D159_1D1234567_1D1/1_1D_1DY_1D"
        "634 ALPHA DR_1DPITTSBURGH_1DPA_1E_04^FS");
    EXPECT_TRUE(drawing.notes.isEmpty()) << joined(drawing.notes);
    // About 1.11 × 1.05 inches.
    const QRect ink = inkedBounds(drawing.image);
    EXPECT_NEAR(ink.width(), 225, 8);
    EXPECT_NEAR(ink.height(), 214, 12);
    const QStringList read = readSymbols(drawing.image);
    ASSERT_EQ(read.size(), 1) << joined(read);
    EXPECT_TRUE(read[0].startsWith(QStringLiteral("MaxiCode:"))) << joined(read);
    EXPECT_TRUE(read[0].contains(QStringLiteral("152382802"))) << joined(read);
    EXPECT_TRUE(read[0].contains(QStringLiteral("1Z00004951"))) << joined(read);
}

TEST(Barcodes, CodeElevenDrawsTheModulesLibzintEncodes) {
    // ^B1 with one check digit, 3 dots a module.
    const LabelDrawing drawing = draw("^BY3^FO40,40^B1N,Y,80,N,N^FD123-45^FS");
    ASSERT_TRUE(drawing.notes.isEmpty()) << joined(drawing.notes);
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_CODE11;
    symbol->option_2 = 1;
    symbol->show_hrt = 0;
    symbol->scale = 0.5f;  // one pixel a module
    symbol->output_options = BARCODE_NO_QUIET_ZONES;
    ASSERT_LT(ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>("123-45"), 6, 0), ZINT_ERROR);
    ASSERT_GT(symbol->bitmap_width, 20);
    for (int module = 0; module < symbol->bitmap_width; ++module) {
        const bool bar = symbol->bitmap[module * 3] == 0;
        EXPECT_EQ(inked(drawing.image, 40 + module * 3 + 1, 80), bar) << module;
    }
    EXPECT_FALSE(inked(drawing.image, 40 + symbol->bitmap_width * 3 + 1, 80));
    ZBarcode_Delete(symbol);
}

TEST(Barcodes, DataMatrixModulesTakeTheirSizeFromTheCommandOrFromBy) {
    // "ABC" makes a 10 × 10 symbol: 8 dots a module, else ^BY's 160 dots shared by its 10 rows.
    EXPECT_EQ(inkedBounds(draw("^FO40,40^BXN,8,200^FDABC^FS").image), QRect(40, 40, 80, 80));
    EXPECT_EQ(inkedBounds(draw("^BY2,3,160^FO40,40^BXN,,200^FDABC^FS").image), QRect(40, 40, 160, 160));
    // Asked for 20 columns, it grows to a 20 × 20 symbol.
    EXPECT_EQ(inkedBounds(draw("^FO40,40^BXN,4,200,20,20^FDABC^FS").image), QRect(40, 40, 80, 80));
    // The old convolutional qualities are not drawn, and say so.
    const LabelDrawing old = draw("^FO40,40^BXN,8,140^FDABC^FS");
    EXPECT_EQ(inkIn(old.image, old.image.rect()), 0);
    EXPECT_EQ(old.notes, QStringList{QStringLiteral("not drawn: ^BX (quality 140: only ECC 200 symbols are drawn)")});
}

/*
 * Draws short ZPL formats and measures the ink, size, copies and notes that come out. Boxes have
 * exact expected dots; text is mostly compared with another drawing of the same words, or held to
 * a tolerance, so that the tests do not hang on the exact shape of the glyphs. Each test draws its
 * own labels and shares no state with the others, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "labeltesting.h"
#include "support/qstringprinter.h"

using namespace virtualprinter;
using namespace testsupport;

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
    // A golden image fits one resolution only: 40 × 20 mm is 320 × 160 dots at 203 dpi and 480 ×
    // 240 at 300, with the coordinates in the format scaled by 1.5 to match.
    for (const Golden& g : goldens) {
        const LabelDrawing drawing = drawLabel(g.zpl, g.dpi);
        EXPECT_TRUE(drawing.notes.isEmpty()) << g.file;
        const QImage golden(goldenPath(g.file));
        // A golden image that cannot be loaded stops the test here, before it is compared.
        ASSERT_FALSE(golden.isNull()) << g.file;
        EXPECT_LT(differingShare(drawing.image, golden), 0.01) << g.file;
    }
}

TEST(LabelDrawing, FieldsLandWhereLabelHomeShiftTopAndOriginPutThem) {
    // Label home (20, 30), shifted 10 dots left: a 20-dot square at ^FO5,5 covers 15..34 × 35..54;
    // ^FT names its bottom left corner instead; ^LT moves it all down.
    struct Case {
        const char* zpl;
        QRect square;
    };
    // The first square lands at x = 20 + 5 - 10 = 15 and y = 30 + 5 = 35. With ^FT the bottom edge
    // is at 30 + 25 = 55, and 20 dots of height bring the top back to 35.
    const Case cases[] = {
        {"^LH20,30^LS10^FO5,5^GB20,20,20^FS", {15, 35, 20, 20}},
        {"^LH20,30^LS10^FT5,25^GB20,20,20^FS", {15, 35, 20, 20}},
        {"^LT12^FO5,5^GB20,20,20^FS", {5, 17, 20, 20}},
        // A printer takes the whole part of a number with decimals.
        {"^FO100.7,200.2^GB20,20,20^FS", {100, 200, 20, 20}},
        {"^FO10,10^GB39.9,20.5,20.9^FS", {10, 10, 39, 20}},
    };
    for (const Case& c : cases) {
        const LabelDrawing d = draw(c.zpl);
        EXPECT_EQ(inkedBounds(d.image), c.square) << c.zpl;
        // Ink equal to the area proves the square solid, which the bounds alone would not: a
        // border as thick as the box is high leaves no hole.
        EXPECT_EQ(inkIn(d.image, d.image.rect()), c.square.width() * c.square.height()) << c.zpl;
    }
}

TEST(LabelDrawing, SizeComesFromWidthAndLengthElseOneHundredByOneHundredFiftyMillimetres) {
    struct Case {
        const char* zpl;
        int dpi;
        QSize dots;
    };
    // The default of 100 × 150 mm follows the resolution, at 8, 12 or 24 dots a millimetre, and
    // fills in whichever of the two sizes is not given. Too large a width is cut to 104 mm, which
    // is 832 dots at 203 dpi and 2496 at 600; the length stops at 32000 dots.
    const Case cases[] = {
        {"^XA^XZ", 203, {800, 1200}},
        {"^XA^XZ", 300, {1200, 1800}},
        {"^XA^XZ", 600, {2400, 3600}},
        {"^XA^PW800^LL560^XZ", 203, {800, 560}},
        {"^XA^LL900^XZ", 300, {1200, 900}},
        {"^XA^PW812.5^LL1218.9^XZ", 203, {812, 1218}},
        {"^XA^PW99999^LL99999^XZ", 203, {832, 32000}},
        {"^XA^PW99999^XZ", 600, {2496, 3600}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawLabel(c.zpl, c.dpi).image.size(), c.dots) << c.zpl << " " << c.dpi;
    }
}

TEST(LabelDrawing, VariableFieldDataPrintsAsFieldData) {
    const QImage fixed = draw("^FO10,10^A0N,30,30^FDLOTE 7^FS").image;
    EXPECT_EQ(draw("^FO10,10^A0N,30,30^FVLOTE 7^FS").image, fixed);
    // A second ^FD before the ^FS adds to the field's data: "LOTE " and "7" print as one text.
    EXPECT_EQ(draw("^FO10,10^A0N,30,30^FDLOTE ^FD7^FS").image, fixed);
    // Without this, three blank labels would pass as equal.
    EXPECT_GT(inkIn(fixed, fixed.rect()), 0);
}

TEST(LabelDrawing, CopiesComeFromPrintQuantity) {
    EXPECT_EQ(draw("^FO10,10^A0N,30,30^FDTRES^FS^PQ3,0,1,Y").copies, 3);
    // A label with no ^PQ is printed once.
    EXPECT_EQ(draw("^FO10,10^A0N,30,30^FDUMA^FS").copies, 1);
    EXPECT_EQ(readLabelFacts("^XA^PQ3^XZ", 203).copies, 3);
}

TEST(LabelDrawing, FieldDataIsReadInTheLabelsCharacterSet) {
    const QString accented = QStringLiteral("AÇÃO: LÍNGUA, CORAÇÃO, PÊSSEGO");
    const auto label = [](const QByteArray& charset, const QByteArray& data, const QByteArray& hex = {}) {
        return drawLabel("^XA" + charset + "^PW700^LL100^FO10,10^A0N,40,36" + hex + "^FD" + data + "^FS^XZ", 203).image;
    };
    // This drawing is the reference: the same text must come out dot for dot whatever way its
    // bytes are sent.
    const QImage latin1 = label("^CI0", accented.toLatin1());
    EXPECT_EQ(label("^CI28", accented.toUtf8()), latin1);
    // toHex puts the separator between bytes only, so the first one is prepended: "Ç" in UTF-8
    // becomes "_C3_87", which ^FH turns back into its two bytes.
    EXPECT_EQ(label("^CI28", accented.toUtf8().toHex('_').prepend('_').toUpper(), "^FH"), latin1);
    // The two differences show that the equalities above mean something: the character set does
    // change how bytes are read, and the accents do reach the paper.
    EXPECT_NE(label("^CI0", accented.toUtf8()), latin1);
    EXPECT_NE(label("^CI28", QStringLiteral("ACAO: LINGUA, CORACAO, PESSEGO").toUtf8()), latin1);
}

TEST(LabelDrawing, WhatItCannotDrawIsListedUnderTheLabelOnce) {
    const LabelDrawing drawing = draw("^FO10,10^XGR:LOGO.GRF,1,1^FS^FO10,100^XGR:LOGO.GRF,1,1^FS"
                                      "^BY2^FO20,200^BEN,50,Y,N^FDABC^FS^FO10,300^ADN,18,10^FDX^FS^FO10,350^HHX^FS");
    // Five fields have something to report but only four notes come out, because the second ^XG
    // repeats the first. The notes keep the order of the fields. The size is asserted so that the
    // indexes below exist.
    ASSERT_EQ(drawing.notes.size(), 4) << joined(drawing.notes);
    EXPECT_EQ(drawing.notes[0], QStringLiteral("not drawn: ^XG R:LOGO.GRF (no such graphic is stored)"));
    // Letters cannot go into an EAN-13. Only the start of the note is checked, which leaves the
    // wording of the reason free.
    EXPECT_TRUE(drawing.notes[1].startsWith(QStringLiteral("not drawn: ^BE ("))) << drawing.notes[1].toStdString();
    EXPECT_EQ(drawing.notes[2], QStringLiteral("font D drawn with the scalable font"));
    EXPECT_EQ(drawing.notes[3], QStringLiteral("not drawn: ^HH"));
}

TEST(LabelDrawing, ABarCodeItCannotDrawLeavesNothingButItsNote) {
    // GS1 DataBar and Code 49 are no symbols of this printer: not even their data is printed.
    for (const char* field : {"^FO10,10^BRN,1,2,1,100,22^FD(01)09501101530003^FS", "^FO10,10^B4N,20,A,A^FD12345ABCDE^FS"}) {
        const LabelDrawing d = draw(field);
        EXPECT_EQ(inkIn(d.image, d.image.rect()), 0) << field;
        ASSERT_EQ(d.notes.size(), 1) << field;
        // "^FO10,10" is 8 characters long, so mid(8, 3) picks the command after it, "^BR" or
        // "^B4". A field with an origin of another length would need another offset.
        EXPECT_EQ(d.notes[0], QStringLiteral("not drawn: ") + QString::fromLatin1(QByteArray(field).mid(8, 3))) << field;
    }
}

// The squares cover 0..99 and 50..149 both ways. The point 25 is in the first alone and 75 in
// both, where black turns white; 125 is in the second alone, where white turns black. ^FR reverses
// its own field, ^LRY the fields that follow until ^LRN.
TEST(LabelDrawing, AReversedFieldTurnsBlackToWhiteAndWhiteToBlack) {
    for (const char* zpl : {"^FO0,0^GB100,100,100^FS^FO50,50^FR^GB100,100,100^FS",
                            "^FO0,0^GB100,100,100^FS^LRY^FO50,50^GB100,100,100^FS^LRN^FO200,0^GB10,10,10^FS"}) {
        const LabelDrawing d = draw(zpl);
        EXPECT_TRUE(inked(d.image, 25, 25)) << zpl;
        EXPECT_FALSE(inked(d.image, 75, 75)) << zpl;
        EXPECT_TRUE(inked(d.image, 125, 125)) << zpl;
    }
    // After ^LRN fields ink as usual again.
    EXPECT_TRUE(inked(draw("^LRY^LRN^FO0,0^GB20,20,20^FS^FO0,0^GB20,20,20^FS").image, 10, 10));
}

TEST(LabelDrawing, PrintOrientationAndMirrorTurnTheWholeLabel) {
    struct Case {
        const char* command;
        QPoint inked;
    };
    // A 10-dot square in the top left corner of the 600 × 400 label.
    const Case cases[] = {{"", {5, 5}}, {"^POI", {594, 394}}, {"^PMY", {594, 5}}, {"^POI^PMY", {5, 394}}};
    // A half turn takes (5, 5) to (599 - 5, 399 - 5) = (594, 394), and the mirror changes only x,
    // to 594. Together they turn x twice, back to 5, and leave y at 394.
    for (const Case& c : cases) {
        const LabelDrawing d = draw(QByteArray(c.command) + "^FO0,0^GB10,10,10^FS");
        EXPECT_TRUE(inked(d.image, c.inked.x(), c.inked.y())) << c.command;
        // 10 × 10 dots of ink in all: the square was moved, not drawn a second time.
        EXPECT_EQ(inkIn(d.image, d.image.rect()), 100) << c.command;
    }
}

TEST(LabelDrawing, AScalableFontWithoutWidthKeepsItsProportions) {
    // Width 0 or none means "in proportion to the height", for ^A and ^CF alike.
    const QRect wide = inkedBounds(draw("^FO10,10^A0N,50,50^FDPICANHA^FS").image);
    // Makes sure that the reference holds text, since empty bounds would match other empty bounds
    // below.
    ASSERT_GT(wide.width(), 150);
    // The last form gives a width of 50 and no height, and must come out the same size as the
    // others.
    for (const char* zpl : {"^FO10,10^A0N,50,0^FDPICANHA^FS", "^FO10,10^A0N,50^FDPICANHA^FS", "^CF0,50,0^FO10,10^FDPICANHA^FS",
                            "^CF0,50^FO10,10^FDPICANHA^FS", "^FO10,10^A0N,,50^FDPICANHA^FS"}) {
        EXPECT_EQ(inkedBounds(draw(zpl).image), wide) << zpl;
    }
    // A width of its own stretches it.
    EXPECT_GT(inkedBounds(draw("^FO10,10^A0N,50,100^FDPICANHA^FS").image).width(), wide.width() * 3 / 2);
}

TEST(LabelDrawing, TextSitsOnItsBaselineThreeQuartersDownItsCell) {
    // ^FO names the top of the cell, ^FT the baseline: both put a capital's foot at 10 + 3/4 of 40.
    for (const char* zpl : {"^FO10,10^A0N,40,40^FDHE^FS", "^FT10,40^A0N,40,40^FDHE^FS"}) {
        const QRect ink = inkedBounds(draw(zpl).image);
        // The baseline is at 10 + 30 = 40 in both cases. QRect::bottom() is the last row inside,
        // so letters standing on it end at row 39.
        EXPECT_EQ(ink.bottom(), 39) << zpl;
        // Capitals are about 0.73 of the cell height: 29 of 40 dots, give or take 2.
        EXPECT_NEAR(ink.height(), 40 * 0.73, 2) << zpl;
    }
}

TEST(LabelDrawing, BitmapFontsPrintInCellsOfWholeMagnifications) {
    struct Case {
        const char* font;
        int pitch;   // dots from one character cell to the next
        int capital; // height of a capital
    };
    // Font D is 18 × 10 dots with 2 between cells, baseline 14; font A 9 × 5, gap 1, baseline 7.
    const Case cases[] = {
        {"^ADN", 12, 14}, {"^ADN,36,20", 24, 28}, {"^ADN,40,21", 24, 28}, {"^ADN,54", 36, 42},
        {"^ADN,,30", 36, 42}, {"^AAN", 6, 7}, {"^AAN,27,15", 18, 21}, {"^CFD,36^FO0,0^A", 24, 28},
    };
    // The size asked for is divided by the font's own and rounded down: ^ADN,40,21 gives 40 / 18 =
    // 2, so cells repeat every (10 + 2) × 2 = 24 dots and capitals are 14 × 2 = 28 high. With only
    // one of the two sizes given, the other takes the same magnification, as in ^ADN,54 and
    // ^ADN,,30, both 3. The bare ^A of the last case takes its font and size from ^CF.
    for (const Case& c : cases) {
        const LabelDrawing d = draw("^FO0,0" + QByteArray(c.font) + "^FDHHHHHHHHHH^FS");
        const QRect ink = inkedBounds(d.image);
        // Ten characters: nine pitches and the last one's glyph.
        EXPECT_NEAR(ink.width(), 9 * c.pitch + c.pitch * 0.6, c.pitch * 0.5) << c.font;
        EXPECT_NEAR(ink.height(), c.capital, 2) << c.font;
    }
}

TEST(LabelDrawing, AFontGivenANameWithCwIsDrawnScalable) {
    const LabelDrawing aliased = drawLabel("^XA^CWB,E:ARIALBD.TTF^PW600^LL400^FO10,10^ABN,50,50^FDPICANHA^FS^XZ", 203,
                                           [] {
                                               // The font name reaches the drawing through the
                                               // printer's memory, so the format that sets it is
                                               // taken in before the label is drawn.
                                               PrinterMemory memory;
                                               memory.take(splitCommands("^XA^CWB,E:ARIALBD.TTF^XZ"));
                                               return memory;
                                           }());
    EXPECT_TRUE(aliased.notes.isEmpty()) << joined(aliased.notes);
    // The same bounds as font 0 show that the letter B now stands for the scalable font; a bitmap
    // font would print in cells of whole magnifications.
    EXPECT_EQ(inkedBounds(aliased.image), inkedBounds(draw("^FO10,10^A0N,50,50^FDPICANHA^FS").image));
}

TEST(LabelDrawing, AFieldBlockWrapsWithinItsWidth) {
    const LabelDrawing d = draw("^FO0,0^FB200,3,0,L,0^A0N,30,30^FDUMA DUAS TRES QUATRO CINCO^FS");
    // Nothing may pass the block's right edge at 200. Ink in rows 30..59 and 60..89 shows that the
    // text went on to a second and a third line and was not simply cut.
    EXPECT_EQ(inkIn(d.image, QRect(200, 0, 400, 400)), 0);
    EXPECT_GT(inkIn(d.image, QRect(0, 30, 200, 30)), 0);
    EXPECT_GT(inkIn(d.image, QRect(0, 60, 200, 30)), 0);
}

TEST(LabelDrawing, AFieldBlockJustifiesItsLinesAndHangsItsIndent) {
    const QByteArray text = "^FDCORTE BOVINO RESFRIADO EMBALADO A VACUO PARA EXPORTACAO^FS";
    // Measures one line of the block: the strip is cut 30 dots high, the line height, but over the
    // label's full width, so that x positions stay those of the label. The block covers x =
    // 50..449.
    const auto lineInk = [&](char justification, int indent, int line) {
        const QByteArray block = "^FO50,0^FB400,4,0," + QByteArray(1, justification) + "," + QByteArray::number(indent);
        const LabelDrawing d = draw(block + "^A0N,30,30" + text);
        return inkedBounds(d.image.copy(0, line * 30, 600, 30));
    };
    // Left: flush with the block's left edge; right: with its right edge; centred between.
    EXPECT_NEAR(lineInk('L', 0, 0).left(), 50, 3);
    EXPECT_NEAR(lineInk('R', 0, 0).right(), 449, 3);
    const QRect centred = lineInk('C', 0, 0);
    // Centred means equal margins on both sides, whatever the width of the line.
    EXPECT_NEAR(centred.left() - 50, 449 - centred.right(), 3);
    // Justified: every line but the last reaches both edges; the last stays left.
    EXPECT_NEAR(lineInk('J', 0, 0).left(), 50, 3);
    EXPECT_NEAR(lineInk('J', 0, 0).right(), 449, 4);
    // How many lines the text takes depends on the font, so the last one is looked for from the
    // bottom: a strip without ink has null bounds. The search starts at 3 because the block allows
    // four lines.
    int last = 3;
    while (last > 0 && lineInk('J', 0, last).isNull()) --last;
    // With a single line, the first would also be the last and the two rules for justified text
    // would contradict each other.
    ASSERT_GT(last, 0);
    EXPECT_NEAR(lineInk('J', 0, last).left(), 50, 3);
    // Ending well short of 449 shows that the last line was not stretched.
    EXPECT_LT(lineInk('J', 0, last).right(), 420);
    // A hanging indent moves every line after the first.
    EXPECT_NEAR(lineInk('L', 40, 0).left(), 50, 3);
    // The block's edge at 50 plus the indent of 40.
    EXPECT_NEAR(lineInk('L', 40, 1).left(), 90, 3);
}

TEST(LabelDrawing, ATextBlockCutsWhatDoesNotFitAndAFieldBlockPrintsItOverItsLastLine) {
    const QByteArray text = "^A0N,30,30^FDUM DOIS TRES QUATRO CINCO SEIS SETE OITO NOVE DEZ^FS";
    // Two lines of 30 dots fit in 60: the rest is cut.
    const LabelDrawing cut = draw("^FO0,0^TBN,150,60" + text);
    EXPECT_EQ(inkIn(cut.image, QRect(0, 60, 600, 340)), 0);
    EXPECT_GT(inkIn(cut.image, QRect(0, 30, 150, 30)), 0);
    const LabelDrawing over = draw("^FO0,0^FB150,2" + text);
    // The two-line field block prints its surplus words over the second line, so the same rows
    // hold more ink than in the text block, which drops them.
    EXPECT_GT(inkIn(over.image, QRect(0, 30, 150, 30)), inkIn(cut.image, QRect(0, 30, 150, 30)));
    // The surplus must not run on below the second line either.
    EXPECT_EQ(inkIn(over.image, QRect(0, 60, 600, 340)), 0);
}

TEST(LabelDrawing, FieldParametersSetCharactersDownwardsOrInReverse) {
    const QRect across = inkedBounds(draw("^FO10,10^ADN^FDABCDE^FS").image);
    const QRect down = inkedBounds(draw("^FO10,10^FPV^ADN^FDABCDE^FS").image);
    // Five characters stacked in cells 18 dots high reach past four cells, 72 dots, and stay
    // narrower than one 12-dot pitch.
    EXPECT_GT(down.height(), 4 * 18);
    EXPECT_LT(down.width(), 12);
    EXPECT_GT(across.width(), 4 * 12);
    // Reversed: the same cells, the last character first.
    const QImage reversed = draw("^FO10,10^FPR^ADN^FDABCDE^FS").image;
    // Equal dot for dot to the text typed backwards: the order of the characters is reversed, not
    // their shapes.
    EXPECT_EQ(reversed, draw("^FO10,10^ADN^FDEDCBA^FS").image);
    // A gap spreads the characters.
    EXPECT_NEAR(inkedBounds(draw("^FO10,10^FPH,8^ADN^FDABCDE^FS").image).width(), across.width() + 4 * 8, 1);
}

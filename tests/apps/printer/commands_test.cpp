#include <gtest/gtest.h>

#include <QList>

#include "zplcommands.h"

using namespace virtualprinter;

TEST(ZplCommands, NumbersAreReadByTheirWholePart) {
    struct Case {
        const char* text;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"400", 400},   {"400.5", 400}, {"  12", 12},     {"-30", -30},  {"+7", 7},   {".5", 0},
        {"12abc", 12},  {"", std::nullopt}, {"abc", std::nullopt}, {"-", std::nullopt},
        {"99999999999999999999", 1'000'000'000},
    };
    for (const Case& c : cases) EXPECT_EQ(zplNumber(c.text), c.number) << c.text;
}

TEST(ZplCommands, ParametersAreTakenByPositionWithDefaults) {
    const ZplCommand box{'^', "GB", "396.4,,2,W"};
    EXPECT_EQ(box.number(0, 1), 396);
    EXPECT_EQ(box.number(1, 5), 5);
    EXPECT_EQ(box.letter(3, 'B'), 'W');
    EXPECT_EQ(box.letter(4, 'B'), 'B');
    EXPECT_TRUE(ZplCommand({'^', "BC", "N,80,Y"}).flag(2, false));
    EXPECT_EQ(ZplCommand({'^', "GF", "A,4,4,1,FF,00,FF,00"}).rest(4), QByteArray("FF,00,FF,00"));
}

TEST(ZplCommands, FormatsSplitIntoCommandsAsThePrinterReadsThem) {
    const auto names = [](const QByteArray& format) {
        QList<QByteArray> out;
        for (const ZplCommand& c : splitCommands(format)) out << c.name() + "|" + c.parameters;
        return out;
    };
    // Line ends vanish; the font command takes one letter; ^A@ names a font file.
    EXPECT_EQ(names("lixo^XA\r\n^FO10,\r\n20^A0N,30,30^A@N,20,20,E:ARIAL.TTF^FDA B^FS^XZ"),
              (QList<QByteArray>{"^XA|", "^FO|10,20", "^A|0N,30,30", "^A@|N,20,20,E:ARIAL.TTF", "^FD|A B", "^FS|",
                                 "^XZ|"}));
    // Field data keeps a tilde that starts no command (Data Matrix escapes) and ends at one that does.
    EXPECT_EQ(names("^FD~1010~d065^FS^FDA~HS"), (QList<QByteArray>{"^FD|~1010~d065", "^FS|", "^FD|A", "~HS|"}));
    // ^CC and ^CT change the prefixes.
    EXPECT_EQ(names("^XA^CT#^CC++FO1,2+FDX^Y+FS#HS+XZ"),
              (QList<QByteArray>{"^XA|", "^CT|#", "^CC|+", "^FO|1,2", "^FD|X^Y", "^FS|", "~HS|", "^XZ|"}));
    // Binary graphic data is taken by its count, whatever bytes it holds.
    const QByteArray binary("\x00^XZ\r\n~", 6);
    const std::vector<ZplCommand> graphic = splitCommands("^XA^GFB,6,6,1," + binary + "^FS^XZ");
    ASSERT_EQ(graphic.size(), 4u);
    EXPECT_EQ(graphic[1].parameters, "B,6,6,1," + binary);
    EXPECT_EQ(graphic[2].name(), "^FS");
}

TEST(ZplCommands, FieldHexTurnsEscapesIntoBytes) {
    EXPECT_EQ(hexDecoded("A_1DB_41_zz_4", '_'), QByteArray("A\x1D" "BA_zz_4"));
    EXPECT_EQ(hexDecoded("#7E#5E", '#'), QByteArray("~^"));
}

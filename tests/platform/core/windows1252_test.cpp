#include <gtest/gtest.h>

#include "platform/core/windows1252.h"

namespace {

TEST(Windows1252, EveryByteReadsAsOneCharacterAndWritesBackUnchanged) {
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte) all.append(static_cast<char>(byte));
    const QString text = platform::fromWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(platform::toWindows1252(text), all);
}

TEST(Windows1252, TheRangeLatin1LacksHoldsTheEuroQuotesAndDashes) {
    const struct {
        unsigned char byte;
        char16_t character;
    } cases[] = {
        {0x80, u'\u20AC'}, {0x8A, u'\u0160'}, {0x91, u'\u2018'}, {0x93, u'\u201C'}, {0x94, u'\u201D'},
        {0x96, u'\u2013'}, {0x97, u'\u2014'}, {0x9F, u'\u0178'}, {0xE7, u'\u00E7'}, {0x41, u'A'},
    };
    for (const auto& c : cases) {
        const QByteArray byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(platform::fromWindows1252(byte), QString(QChar(c.character))) << int(c.byte);
        EXPECT_EQ(platform::toWindows1252(QString(QChar(c.character))), byte) << int(c.byte);
    }
}

TEST(Windows1252, CharactersTheCodePageCannotHoldBecomeQuestionMarks) {
    // U+0080 is not the euro sign; a character beyond the basic plane is one '?'.
    EXPECT_EQ(platform::toWindows1252(u"a\u0080\u4E2D\U0001F600b"), QByteArray("a???b"));
}

}  // namespace

#include <gtest/gtest.h>

#include "platform/core/dateformat.h"
#include "platform/core/numberformat.h"

using namespace platform;

namespace {

FormatSettings brazilian() {
    FormatSettings s;
    s.decimalSeparator = QLatin1Char(',');
    s.thousandSeparator = QLatin1Char('.');
    return s;
}

struct PictureCase {
    const char* picture;
    double value;
    const char* expected;
};

class PictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, FormatsWithTheModulesSeparators) {
    const PictureCase& c = GetParam();
    EXPECT_EQ(formatFloat(QString::fromUtf8(c.picture), c.value, brazilian()), QString::fromUtf8(c.expected))
        << c.picture << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureTest,
    ::testing::Values(PictureCase{"0.000 Kg", 1.5, "1,500 Kg"}, PictureCase{"0.000 Kg", 0.0005, "0,001 Kg"},
                      PictureCase{"#####0.00", 1234.567, "1234,57"}, PictureCase{"#####0.00", 0.0, "0,00"},
                      PictureCase{"#,##0.000", 1234567.5, "1.234.567,500"}, PictureCase{"#,##0.000", 12.3456, "12,346"},
                      PictureCase{"00", 5, "05"}, PictureCase{"00", 123, "123"}, PictureCase{"000", 7, "007"},
                      PictureCase{"00000000", 1234, "00001234"}, PictureCase{"00000000", -1234, "-00001234"},
                      PictureCase{"#.##", 5, "5"}, PictureCase{"0.00", 10.555, "10,56"},
                      PictureCase{"0.00", 2.675, "2,68"}, PictureCase{"0", 2.5, "3"},
                      PictureCase{"'Lote' 000", 42, "Lote 042"}, PictureCase{"0.00;(0.00)", -3.5, "(3,50)"}));

TEST(FloatToText, UsesFifteenDigitsAndTheDecimalSeparator) {
    const FormatSettings s = brazilian();
    EXPECT_EQ(floatToText(0.1 + 0.2, s), QStringLiteral("0,3"));
    EXPECT_EQ(floatToText(1234, s), QStringLiteral("1234"));
    EXPECT_EQ(floatToText(-2.5, s), QStringLiteral("-2,5"));
    EXPECT_EQ(floatToText(1e20, s), QStringLiteral("1E20"));
    EXPECT_EQ(floatToText(0.00001, s), QStringLiteral("1E-5"));
}

TEST(TextToFloat, AcceptsOnlyTheModulesDecimalSeparator) {
    double v = 0;
    EXPECT_TRUE(textToFloat(QStringLiteral(" 12,5 "), v, brazilian()));
    EXPECT_DOUBLE_EQ(v, 12.5);
    EXPECT_FALSE(textToFloat(QStringLiteral("12.5"), v, brazilian()));
    EXPECT_FALSE(textToFloat(QStringLiteral("abc"), v, brazilian()));
    EXPECT_FALSE(textToFloat(QString(), v, brazilian()));
}

TEST(Dates, ShortDateFormatReadsAndWrites) {
    const FormatSettings s = brazilian();
    DateTime d;
    ASSERT_TRUE(textToDateTime(QStringLiteral("31/12/2026"), d, s));
    EXPECT_EQ(formatDate(d, s), QStringLiteral("31/12/2026"));
    EXPECT_EQ(d.days(), DateTime::fromDate(QDate(2026, 12, 31)).days());
    ASSERT_TRUE(textToDateTime(QStringLiteral("01/02/2026 13:45:10"), d, s));
    EXPECT_EQ(formatDateTime(d, s), QStringLiteral("01/02/2026 13:45:10"));
    EXPECT_FALSE(textToDateTime(QStringLiteral("31/02/2026"), d, s));
    EXPECT_FALSE(textToDateTime(QStringLiteral("2026-12-31"), d, s));
}

TEST(Dates, DaysCountFromTheToolkitsEpoch) {
    EXPECT_EQ(DateTime::fromDate(QDate(1899, 12, 30)).days(), 0.0);
    EXPECT_EQ(DateTime::fromDate(QDate(1900, 1, 1)).days(), 2.0);
    const DateTime noon = DateTime::fromLocal(QDateTime(QDate(2000, 1, 1), QTime(12, 0)));
    EXPECT_DOUBLE_EQ(noon.days(), 36526.5);
    EXPECT_EQ(noon.wholeDays().days(), 36526.0);
    EXPECT_EQ(noon.toLocal(), QDateTime(QDate(2000, 1, 1), QTime(12, 0)));
}

}  // namespace

#include <gtest/gtest.h>

#include "platform/core/exceptions.h"
#include "platform/core/formatsettings.h"
#include "platform/core/variant.h"

using namespace platform;

namespace {

class VariantTest : public ::testing::Test {
protected:
    void SetUp() override {
        FormatSettings s;
        s.decimalSeparator = QLatin1Char(',');
        s.thousandSeparator = QLatin1Char('.');
        setFormatSettings(s);
    }
};

TEST_F(VariantTest, NullAndUnassignedStayApart) {
    EXPECT_TRUE(Variant().isUnassigned());
    EXPECT_FALSE(Variant().isNull());
    EXPECT_TRUE(Variant::null().isNull());
    EXPECT_TRUE(Variant::null().isEmpty());
    EXPECT_FALSE(Variant::null() == Variant());
}

TEST_F(VariantTest, TextForms) {
    EXPECT_EQ(Variant::null().toText(), QString());
    EXPECT_EQ(Variant(12).toText(), QStringLiteral("12"));
    EXPECT_EQ(Variant(12.5).toText(), QStringLiteral("12,5"));
    EXPECT_EQ(Variant(DateTime::fromDate(QDate(2026, 3, 4))).toText(), QStringLiteral("04/03/2026"));
}

TEST_F(VariantTest, NumbersFromText) {
    EXPECT_DOUBLE_EQ(Variant("3,25").toNumber(), 3.25);
    EXPECT_THROW(Variant("abc").toNumber(), ConversionError);
    EXPECT_THROW(Variant("").toNumber(), ConversionError);
    EXPECT_THROW(Variant::null().toNumber(), ConversionError);
    EXPECT_EQ(Variant().toNumber(), 0.0);
    EXPECT_EQ(Variant(2.5).toInteger(), 2);
    EXPECT_EQ(Variant(3.5).toInteger(), 4);
}

TEST_F(VariantTest, BooleansAndDates) {
    EXPECT_TRUE(Variant(1).toBool());
    EXPECT_FALSE(Variant(0.0).toBool());
    EXPECT_TRUE(Variant("True").toBool());
    EXPECT_THROW(Variant("talvez").toBool(), ConversionError);
    EXPECT_THROW(Variant::null().toBool(), ConversionError);
    EXPECT_EQ(Variant("31/12/2026").toDateTime().date(), QDate(2026, 12, 31));
    EXPECT_THROW(Variant("31/13/2026").toDateTime(), ConversionError);
}

TEST(SilentAbortTest, CarriesTheToolkitsMessage) {
    EXPECT_EQ(SilentAbort().message(), QStringLiteral("Operation aborted"));
}

}  // namespace

#include <gtest/gtest.h>

#include "platform/core/exceptions.h"
#include "platform/core/formatsettings.h"
#include "platform/db/param.h"

using namespace platform;
using namespace platform::db;

namespace {

TEST(ParamNamesTest, NamesInOrderOfFirstAppearance) {
    const std::pair<const char*, QStringList> cases[] = {
        {"select :a, :B, :A from t where x = :c", {"a", "B", "c"}},
        {"select ':x', \"y:z\" from t -- :c\n where a = :d /* :e\n */ and b = :f", {"d", "f"}},
        {"select a::b, :x::y from t", {"x"}},
        {"begin pkg.v := :v; end;", {"v"}},
        {"select korva.pkg_erro.mensagem_erro(:1) mensagem from dual", {"1"}},
        {"select 'it''s :no', :id_layout_exp from dual", {"id_layout_exp"}},
        {"select :", {}},
        {"select ' :unterminated", {}},
    };
    for (const auto& [sql, names] : cases) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(parseParameterNames(QString::fromLatin1(sql)), names);
    }
}

class ParamTest : public ::testing::Test {
protected:
    // The module's own settings: decimal comma, dates as dd/mm/yyyy.
    void SetUp() override { setFormatSettings(FormatSettings{}); }
};

struct TypeCase {
    FieldType type;
    Variant value;
    bool refused;
    Variant stored;
};

TEST_F(ParamTest, TypeAndValueAreCheckedWhenSet) {
    const TypeCase cases[] = {
        {ftInteger, QStringLiteral("abc"), true, {}},
        {ftDateTime, QStringLiteral("99/99/2020"), true, {}},
        {ftFloat, QStringLiteral("x"), true, {}},
        {ftDate, QStringLiteral("32/01/2020"), true, {}},
        {ftInteger, QStringLiteral("12"), false, Variant(qint64(12))},
        {ftFloat, QStringLiteral("2,5"), false, Variant(2.5)},
        {ftInteger, 2.5, false, Variant(qint64(2))},
        {ftDateTime, QStringLiteral("02/01/1900 12:00"), false, Variant(DateTime(3.5))},
        {ftDate, DateTime(3.5), false, Variant(DateTime(3.0))},
        {ftString, 2.5, false, Variant(QStringLiteral("2,5"))},
        {ftString, DateTime(3.0), false, Variant(QStringLiteral("02/01/1900"))},
        {ftInteger, Variant::null(), false, Variant::null()},
        {ftDateTime, Variant(), false, Variant()},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(fieldTypeName(c.type).toStdString() + " " + c.value.toText().toStdString());
        Param byValue(QStringLiteral("p"));
        byValue.setDataType(c.type);
        Param byType(QStringLiteral("p"));
        byType.setValue(c.value);
        if (c.refused) {
            EXPECT_THROW(byValue.setValue(c.value), ConversionError);
            EXPECT_THROW(byType.setDataType(c.type), ConversionError);
            EXPECT_EQ(byType.DataType(), ftUnknown);
            EXPECT_EQ(byType.Value(), c.value);
        } else {
            byValue.setValue(c.value);
            byType.setDataType(c.type);
            EXPECT_EQ(byValue.Value(), c.stored);
            EXPECT_EQ(byType.Value(), c.stored);
        }
    }
}

TEST_F(ParamTest, TypedSettersChooseTheType) {
    Param p(QStringLiteral("p"));
    p.setAsFloat(1.5);
    EXPECT_EQ(p.DataType(), ftFloat);
    p.setAsString(QStringLiteral("abc"));
    EXPECT_EQ(p.DataType(), ftString);
    p.setAsInteger(3);
    EXPECT_EQ(p.DataType(), ftInteger);
    p.setAsDate(DateTime(10.75));
    EXPECT_EQ(p.DataType(), ftDate);
    EXPECT_EQ(p.Value(), Variant(DateTime(10.0)));
    p.Clear();
    EXPECT_TRUE(p.IsNull());
}

TEST_F(ParamTest, ListFindsNamesWithoutCaseAndKeepsValuesOfNamesThatStay) {
    ParamList list;
    list.assignNames({"empresa", "estacao"});
    list.ParamByName(QStringLiteral("EMPRESA")).setAsInteger(5);
    list.ParamByName(QStringLiteral("Estacao")).setAsString(QStringLiteral("T1"));
    list.assignNames({"ESTACAO", "novo"});
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0].Value(), Variant(QStringLiteral("T1")));
    EXPECT_TRUE(list[1].Value().isUnassigned());
    EXPECT_EQ(list.FindParam(QStringLiteral("empresa")), nullptr);
    try {
        list.ParamByName(QStringLiteral("empresa"));
        FAIL() << "an unknown name must fail";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parameter 'empresa' not found"));
    }
}

}  // namespace

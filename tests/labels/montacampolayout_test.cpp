/*
 * Checks how MontaCampoLayout turns one definition row into one select-list expression, and how
 * wrapContentStatement puts the finished list over a data query. The fixture fills a one-row table
 * in an in-memory database and keeps a query open on it, because the expression written for a
 * column depends on the type that query reports. The select text accumulates: each build call
 * takes the text so far and returns it extended, and the first expression brings the SELECT with
 * it. Most checks compare text; the last two tests also run the wrapped statement.
 */
#include <gtest/gtest.h>

#include "hostdb/hostdb.h"
#include "labels/montacampolayout.h"
#include "platform/core/exceptions.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/typeclass.h"

using platform::Variant;
using namespace platform::db;

namespace {

// The queries here are given no connection of their own; what ties them to db is the alias
// Data_Base, bound in SetUp.
class ContentStatement : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before dados opens, while the two db->execute calls go straight to the
        // connection and do not need it.
        alias.setHandle(db->handle());
        // The column types are chosen to reach different type classes: NUMBER with decimals,
        // NUMBER without, DATE, text and CLOB can be printed, while DATEONLY and DECIMAL fall in
        // the class that yields no expression.
        db->execute(QStringLiteral("create table korva_ven.dados_teste (peso NUMBER(12,3), qtd NUMBER(5), dia DATE, "
                                   "so_dia DATEONLY, nome VARCHAR2(20), obs CLOB, valor DECIMAL(10,2))"));
        db->execute(QStringLiteral("insert into korva_ven.dados_teste values (1234.5, 7, 46000.25, 46000, 'Ana', 'obs', 9.99)"));
        dados.setSQLText(QStringLiteral("select peso, qtd, dia, so_dia, nome, obs, valor, trunc(dia) dia_truncado "
                                        "from korva_ven.dados_teste"));
        // Left open for the whole test, since MontaCampoLayout looks up columns and their types in
        // it.
        dados.Open();
    }

    // One definition row; Null where a value is not given.
    QString build(const QString& tipo, const QString& conteudo, const Variant& fixo, const Variant& elimina,
                  const Variant& formato = Variant::null(), const Variant& tamanho = Variant::null(),
                  const Variant& registro = Variant(1), bool* dll = nullptr, QString select = {}) {
        // Selecting bind values from dual gives a one-row query with the definition's column
        // names, so no definition table has to exist.
        Query campo;
        campo.setSQLText(QStringLiteral("select :R ORDEM_REGISTRO, :TIPO TIPO, :FORMATO FORMATO, :TAMANHO TAMANHO, "
                                        ":CONTEUDO CONTEUDO, :ELIMINA ELIMINA_ESPACO_VAZIO, :FIXO FIXO from dual"));
        const std::pair<const char*, Variant> values[] = {
            {"R", registro}, {"TIPO", Variant(tipo)}, {"FORMATO", formato}, {"TAMANHO", tamanho},
            {"CONTEUDO", Variant(conteudo)}, {"ELIMINA", elimina}, {"FIXO", fixo}};
        // The type is set from the value first: numbers such as the record order travel as
        // ftFloat, texts as ftString.
        for (const auto& [name, value] : values) {
            Param& p = campo.ParamByName(QLatin1String(name));
            p.setDataType(value.isNumeric() ? ftFloat : ftString);
            p.setValue(value);
        }
        campo.Open();
        // Stands in for the flag when the caller passes no pointer, as the last argument must be a
        // variable the call can set.
        bool ignored = false;
        MontaCampoLayout(campo, dados, select, dll ? *dll : ignored);
        return select;
    }

    // Declared before alias and dados, so it is destroyed after them and the open query never
    // outlives its connection.
    std::shared_ptr<Connection> db = hostdb::openMemory(false);
    Database alias{QStringLiteral("Data_Base")};
    Query dados;
};

// NUMBER(12,3) is Float but NUMBER(5) is Integer, and DECIMAL(10,2) is Other although it holds a
// number. The empty results for SO_DIA and VALOR in the expression table below rest on this.
TEST_F(ContentStatement, TheDataLayerReportsTypeClasses) {
    const std::pair<const char*, TypeClass> expected[] = {
        {"PESO", TypeClass::Float},     {"QTD", TypeClass::Integer}, {"DIA", TypeClass::DateTime},
        {"SO_DIA", TypeClass::Other},   {"NOME", TypeClass::String}, {"OBS", TypeClass::Memo},
        {"VALOR", TypeClass::Other},
    };
    for (const auto& [column, typeClass] : expected) {
        EXPECT_EQ(typeClassOf(dados.FieldByName(QLatin1String(column)).DataType()), typeClass) << column;
    }
}

// Oracle's TRUNC of a date is a date, and so the field a date field.
TEST_F(ContentStatement, ATruncatedDateIsADate) {
    EXPECT_EQ(typeClassOf(dados.FieldByName(QStringLiteral("DIA_TRUNCADO")).DataType()), TypeClass::DateTime);
    // FIXO 1 without trimming pads to TAMANHO: DD/MM gives five characters and RPAD brings them to
    // 6. The two blanks after SELECT are its own and the one the expression starts with.
    EXPECT_EQ(build(QStringLiteral("V"), QStringLiteral("DIA_TRUNCADO"), Variant(1), Variant(0), Variant(QStringLiteral("DD/MM")),
                    Variant(6)),
              QStringLiteral("SELECT  RPAD(TO_CHAR(\"DIA_TRUNCADO\" , 'DD/MM'), 6) AS X1"));
}

// ELIMINA 1 gives TRIM whatever FIXO is. Otherwise FIXO 1 pads to the width, and any other FIXO
// leaves the expression bare. FIXO 2 acts like null.
TEST_F(ContentStatement, EachFieldKindGivesItsExpression) {
    const Variant one(1), other = Variant::null();
    const Variant mask(QStringLiteral("990.000")), width(Variant(12));
    struct Case {
        const char* tipo;
        const char* conteudo;
        Variant fixo, elimina;
        const char* expected;
    };
    // Mask and width are the same for all rows, so the table shows who uses them: numbers and
    // dates take the mask, texts ignore it. A quote in a constant is doubled, so it's becomes
    // 'it''s'. The kind is case-sensitive: a lower-case v is written as the constant 'NOME', not
    // as the column.
    const Case cases[] = {
        {"C", "N", one, one, " TRIM('N') AS X1"},
        {"C", "N", one, other, " RPAD('N', 12) AS X1"},
        {"C", "it's", other, one, " TRIM('it''s') AS X1"},
        {"C", "it's", other, Variant(0), "'it''s' AS X1"},
        {"V", "PESO", one, one, " TRIM(TO_CHAR(\"PESO\", '990.000', 'NLS_NUMERIC_CHARACTERS='',.''')) AS X1"},
        {"V", "QTD", one, other, " RPAD(TRIM(TO_CHAR(\"QTD\", '990.000', 'NLS_NUMERIC_CHARACTERS='',.''')), 12) AS X1"},
        {"V", "peso", Variant(2), one, " TRIM( TO_CHAR(\"peso\", '990.000', 'NLS_NUMERIC_CHARACTERS='',.''')) AS X1"},
        {"V", "PESO", other, other, " TO_CHAR(\"PESO\", '990.000', 'NLS_NUMERIC_CHARACTERS='',.''') AS X1"},
        {"V", "DIA", one, one, " TRIM(TO_CHAR(\"DIA\" , '990.000')) AS X1"},
        {"V", "DIA", one, other, " RPAD(TO_CHAR(\"DIA\" , '990.000'), 12) AS X1"},
        {"V", "DIA", other, one, " TRIM( TO_CHAR(\"DIA\" , '990.000')) AS X1"},
        {"V", "DIA", other, other, " TO_CHAR(\"DIA\" , '990.000') AS X1"},
        {"V", "NOME", one, one, " TRIM(\"NOME\") AS X1"},
        {"V", "OBS", one, other, " RPAD(\"OBS\", 12) AS X1"},
        {"V", "NOME", other, one, " TRIM(\"NOME\") AS X1"},
        {"V", "NOME", other, other, " \"NOME\" AS X1"},
        {"U", "NOME", other, other, " \"NOME\" AS X1UNICODE"},
        {"v", "NOME", other, other, "'NOME' AS X1"},
        {"V", "SO_DIA", one, one, ""},
        {"V", "VALOR", other, other, ""},
    };
    for (const Case& c : cases) {
        // An empty expectation means the text stays wholly empty, without even a SELECT.
        const QString expected = QString::fromUtf8(c.expected);
        const QString got = build(QString::fromLatin1(c.tipo), QString::fromUtf8(c.conteudo), c.fixo, c.elimina, mask, width);
        // A first expression is written after "SELECT " with its own first blank.
        EXPECT_EQ(got, expected.isEmpty() ? QString() : QStringLiteral("SELECT ") + expected)
            << c.tipo << " " << c.conteudo;
    }
}

TEST_F(ContentStatement, FieldsJoinWithACarriageReturnAndTheUnicodeKindSwitchesToDirectSending) {
    bool dll = false;
    QString select = build(QStringLiteral("C"), QStringLiteral("A"), Variant(1), Variant(1), {}, {}, Variant(1), &dll);
    EXPECT_FALSE(dll);
    // VALOR is a DECIMAL and adds nothing, not even a separator, so the final text goes straight
    // from X1 to X2UNICODE.
    select = build(QStringLiteral("V"), QStringLiteral("VALOR"), Variant(1), Variant(1), {}, {}, Variant(1), &dll, select);
    select = build(QStringLiteral("U"), QStringLiteral("NOME"), Variant(1), Variant(1), {}, {}, Variant(2), &dll, select);
    EXPECT_TRUE(dll);
    EXPECT_EQ(select, QStringLiteral("SELECT  TRIM('A') AS X1, \r TRIM(\"NOME\") AS X2UNICODE"));
}

TEST_F(ContentStatement, AnUnknownColumnIsTheFieldNotFoundError) {
    try {
        build(QStringLiteral("V"), QStringLiteral("NADA"), Variant(1), Variant(1));
        // Reached only if build raises nothing, which would otherwise pass unnoticed.
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'NADA' not found"));
    }
}

// Two fields of record 1 and one of record 2 come back as X1, X1_1 and X2, in
// select-list order, one row per data row.
TEST_F(ContentStatement, RepeatedAliasesComeBackNumberedInSelectListOrder) {
    QString select = build(QStringLiteral("V"), QStringLiteral("NOME"), Variant(1), Variant(0), {}, Variant(5));
    select = build(QStringLiteral("C"), QStringLiteral("|"), Variant(1), Variant(1), {}, {}, Variant(1), nullptr, select);
    select = build(QStringLiteral("V"), QStringLiteral("PESO"), Variant(0), Variant(1), Variant(QStringLiteral("9990.00")),
                   {}, Variant(2), nullptr, select);
    Query conteudo;
    // A blank second argument counts as none, so the data query's own text becomes the inner
    // select. The statement itself holds X1 twice; the numbering appears when it is opened.
    conteudo.setSQLText(wrapContentStatement(select, QStringLiteral("  "), dados.SQLText()));
    conteudo.Open();
    EXPECT_EQ(conteudo.FieldNames(), (QStringList{QStringLiteral("X1"), QStringLiteral("X1_1"), QStringLiteral("X2")}));
    ASSERT_EQ(conteudo.RecordCount(), 1);
    // RPAD to 5 adds two blanks to the three letters of Ana.
    EXPECT_EQ(conteudo.Fields(0).AsString(), QStringLiteral("Ana  "));
    EXPECT_EQ(conteudo.Fields(1).AsString(), QStringLiteral("|"));
    // A full stop in the format model is the literal full stop, as in Oracle.
    EXPECT_EQ(conteudo.Fields(2).AsString(), QStringLiteral("1234.50"));
}

TEST_F(ContentStatement, WithoutFieldsTheStatementIsOneNullColumnPerDataRow) {
    EXPECT_EQ(wrapContentStatement({}, {}, QStringLiteral("select 1 from dual")),
              QStringLiteral("SELECT NULL LINHA FROM (select 1 from dual)"));
    // A second argument with text in it replaces the third as the inner select, and its outer
    // blanks and line end are removed first.
    EXPECT_EQ(wrapContentStatement(QStringLiteral("SELECT 'a' AS X1"), QStringLiteral(" select 2 from dual\r\n"),
                                   QStringLiteral("select 1 from dual")),
              QStringLiteral("SELECT 'a' AS X1   FROM (select 2 from dual)"));
    Query conteudo;
    conteudo.setSQLText(wrapContentStatement({}, {}, dados.SQLText()));
    conteudo.Open();
    EXPECT_EQ(conteudo.FieldNames(), QStringList{QStringLiteral("LINHA")});
    // The row count follows the data, not the fields: one data row still gives one row, holding
    // only a null.
    EXPECT_EQ(conteudo.RecordCount(), 1);
    EXPECT_TRUE(conteudo.Fields(0).IsNull());
}

}  // namespace

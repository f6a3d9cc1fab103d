/*
 * Checks how a label's values become the parameters of a layout's SQL, by two routes.
 * fillLayoutParameters collects name, value and type in a list, taking only names the statement
 * uses; prepararParametrosLayoutAntigo sets types and values on the query's own parameters. The
 * layout statements are only given their text and never opened, so the checks concern binding and
 * not results. The suite is parameterised by database engine, and each test has its own demo plant
 * and blank label.
 */
#include <gtest/gtest.h>

#include "labels/enginesuite.h"
#include "labels/layoutdatabase.h"
#include "labels/vocabulario.h"
#include "platform/core/exceptions.h"
#include "platform/db/query.h"

using platform::Variant;
using namespace platform::db;
using testsupport::LayoutDatabase;

namespace {

// The defaulted comparison lets whole lists be compared, so order, count and types are checked
// along with the values.
struct Record {
    QString nome;
    QString valor;
    FieldType tipo;
    bool operator==(const Record&) const = default;
};

// Null is written as <null> so that it cannot be mistaken for an empty text.
std::vector<Record> records(const TParametrosEtiquetaList& list) {
    std::vector<Record> out;
    for (int i = 0; i < list.Count(); ++i) {
        out.push_back({list.Get(i)->nome, list.Get(i)->valor.isNull() ? QStringLiteral("<null>") : list.Get(i)->valor.toText(),
                       list.Get(i)->tipoDados});
    }
    return out;
}

class Vocabulario : public testsupport::EngineSuite {
protected:
    // Uses a fresh query and list for each call, so entries from an earlier call in the same test
    // cannot mix in.
    std::vector<Record> current(const QString& sql, const TEtiqueta& e, int internas = 0) {
        Query stored;
        stored.setSQLText(sql);
        TParametrosEtiquetaList list;
        fillLayoutParameters(list, stored, e, internas);
        return records(list);
    }
    LayoutDatabase base{engine()};
    TEtiqueta etiqueta;
};

// PESO stands first in the statement but second in the list, and numero_caixa is found in any case
// yet reported in upper case.
TEST_P(Vocabulario, OnlyTheNamesTheStatementUsesInTableOrder) {
    etiqueta.numeroCaixa = QStringLiteral("000123");
    etiqueta.pesoLiquido = 12.5L;
    EXPECT_EQ(current(QStringLiteral("select :PESO p, :NUMERO_CAIXA n from dual"), etiqueta),
              (std::vector<Record>{{"NUMERO_CAIXA", "000123", ftString}, {"PESO", platform::Variant(12.5).toText(), ftFloat}}));
    EXPECT_EQ(current(QStringLiteral("select :numero_caixa n from dual"), etiqueta),
              (std::vector<Record>{{"NUMERO_CAIXA", "000123", ftString}}));
}

TEST_P(Vocabulario, TheCompanyComesFromTheLineOrTheRequest) {
    etiqueta.codigoEmpresa = Variant(5);
    const QString sql = QStringLiteral("select :CODIGO_EMPRESA a, :EMPRESA b from dual");
    EXPECT_EQ(current(sql, etiqueta), (std::vector<Record>{{"CODIGO_EMPRESA", "5", ftFloat}, {"EMPRESA", "5", ftFloat}}));

    // A line without a company gives null and does not fall back to the 5 in the label, which
    // counts only while no line is set.
    base.exec(QStringLiteral("update korva_pcp.linha_producao set codigo_empresa = null where id_linha_producao = 3"));
    etiqueta.idLinhaProducao = 3;
    EXPECT_EQ(current(sql, etiqueta),
              (std::vector<Record>{{"CODIGO_EMPRESA", "<null>", ftFloat}, {"EMPRESA", "<null>", ftFloat}}));

    Query older;
    older.setSQLText(sql);
    prepararParametrosLayoutAntigo(older, etiqueta);
    EXPECT_EQ(older.ParamByName(QStringLiteral("CODIGO_EMPRESA")).Value().toText(), QStringLiteral("5"));
    EXPECT_EQ(older.ParamByName(QStringLiteral("EMPRESA")).DataType(), ftFloat);
}

// On an internal label EMPRESA carries the product code 10001 as text instead of the company 1.
// Additional parameters are appended after the known ones without merging, so NUMERO_CAIXA comes
// twice, first 77 and then 99.
TEST_P(Vocabulario, InternalLabelsAndAdditionalParameters) {
    etiqueta.etiquetaInterna = true;
    etiqueta.codigoProduto = QStringLiteral("10001");
    etiqueta.codigoEmpresa = Variant(1);
    etiqueta.numeroCaixa = QStringLiteral("77");
    Query adicionais;
    adicionais.setSQLText(QStringLiteral(
        "select 'TURNO' parametro, 'B' valor from dual union all select 'NUMERO_CAIXA', '99' from dual"));
    adicionais.Open();
    // The label keeps only the address, so the query must stay alive while the parameters are
    // filled.
    etiqueta.Q_ParametrosAdicionais = &adicionais;
    const auto list = current(
        QStringLiteral("select :EMPRESA e, :QUANTIDADE_ETIQUETAS q, :NUMERO_CAIXA n, :TURNO t from dual"), etiqueta, 4);
    EXPECT_EQ(list, (std::vector<Record>{{"NUMERO_CAIXA", "77", ftString},
                                         {"QUANTIDADE_ETIQUETAS", "4", ftInteger},
                                         {"EMPRESA", "10001", ftString},
                                         {"TURNO", "B", ftString},
                                         {"NUMERO_CAIXA", "99", ftString}}));
}

TEST_P(Vocabulario, OlderLayoutsTypeTheStatementsOwnParameters) {
    etiqueta.dataProducao = platform::DateTime(46000.75);
    etiqueta.dataValidade = platform::DateTime(46010.5);
    etiqueta.codigoProdutoSimilar = Variant(321);
    Query older;
    older.setSQLText(QStringLiteral(
        "select :DATA d, :DATA_VALIDADE v, :PRODUTO_SIMILAR s, :MAQUINA m, :ID_TABELA_PCP o from dual"));
    prepararParametrosLayoutAntigo(older, etiqueta);
    // DATA and ID_TABELA_PCP are left untyped by this route, even though the label has a
    // production date.
    EXPECT_EQ(older.ParamByName(QStringLiteral("DATA")).DataType(), ftUnknown);
    EXPECT_EQ(older.ParamByName(QStringLiteral("ID_TABELA_PCP")).DataType(), ftUnknown);
    EXPECT_EQ(older.ParamByName(QStringLiteral("DATA_VALIDADE")).DataType(), ftDate);
    // The time of day is dropped: 46010.5 is bound as 46010.
    EXPECT_EQ(older.ParamByName(QStringLiteral("DATA_VALIDADE")).Value().toDateTime().days(), 46010.0);
    EXPECT_EQ(older.ParamByName(QStringLiteral("PRODUTO_SIMILAR")).Value(), Variant(QStringLiteral("321")));
    EXPECT_EQ(older.ParamByName(QStringLiteral("MAQUINA")).Value().toText(), QString());

    // A null here raises a conversion error instead of being bound as null, while an unset MAQUINA
    // above simply becomes an empty text.
    Query nullSimilar;
    nullSimilar.setSQLText(QStringLiteral("select :SEQUENCIAL_PRODUTO_SIMILAR s from dual"));
    etiqueta.sequencialProdutoSimilar = Variant::null();
    EXPECT_THROW(prepararParametrosLayoutAntigo(nullSimilar, etiqueta), platform::ConversionError);
}

// TEST_P bodies do not run until the suite is instantiated with its parameters.
PRELABEL_ON_EACH_ENGINE(Vocabulario);

}  // namespace

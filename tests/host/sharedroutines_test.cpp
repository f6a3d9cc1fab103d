#include <gtest/gtest.h>

#include <QSysInfo>

#include "hostdb/demoplant.h"
#include "hostdb/hostdb.h"
#include "host/sharedroutines.h"
#include "platform/core/exceptions.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

using platform::Variant;
using platform::db::BindValue;

namespace {

class SharedRoutines : public ::testing::Test {
protected:
    void SetUp() override {
        connection = hostdb::openMemory(true);
        alias.setHandle(connection->handle());
    }
    void TearDown() override { alias.Close(); }

    void exec(const QString& sql, const std::vector<BindValue>& params = {}) { connection->execute(sql, params); }

    std::shared_ptr<platform::db::Connection> connection;
    platform::db::Database alias{QStringLiteral("Data_Base")};
};

TEST(HexParaTextoTest, DecodesUtf16DumpsAndNeverRaises) {
    const struct {
        const char* hex;
        QString text;
    } cases[] = {
        {"", QString()},
        {"4", QString()},
        {"41004200", QStringLiteral("AB")},
        {"410042", QStringLiteral("A")},
        {"4100zz00", QString(QStringLiteral("A")) + QChar(0)},
        {"e700", QStringLiteral("ç")},
        {"E700AC20", QStringLiteral("ç€")},
    };
    for (const auto& c : cases) EXPECT_EQ(HexParaTexto(QString::fromLatin1(c.hex)), c.text) << c.hex;
}

TEST(IIfTest, PicksByTheConditionsTruth) {
    EXPECT_EQ(IIf(Variant(1), Variant("a"), Variant("b")).toText(), QStringLiteral("a"));
    EXPECT_EQ(IIf(Variant("False"), Variant("a"), Variant("b")).toText(), QStringLiteral("b"));
    EXPECT_THROW(IIf(Variant("talvez"), Variant(), Variant()), platform::ConversionError);
}

TEST(NomeEstacaoTest, ClientNameRules) {
    const QString computer = QSysInfo::machineHostName().left(15).toUpper();
    const struct {
        const char* clientName;
        QString expected;
    } cases[] = {
        {"", computer},
        {"abc", computer},
        {"Console", computer},
        {"MS Sans Serif", computer},
        {"esta?cao", computer},
        {"estaç\xc3\xbfo", computer},
        {"estacao01x", QStringLiteral("ESTACAO01X")},
        {"  abcd", QStringLiteral("  ABCD")},
        {"caçador", QStringLiteral("CAçADOR")},
    };
    for (const auto& c : cases) {
        qputenv("ClientName", QByteArray(c.clientName));
        EXPECT_EQ(NomeEstacao(), c.expected) << c.clientName;
    }
    qunsetenv("ClientName");
}

TEST_F(SharedRoutines, NomeEmpresaNamesTheCompanyInAsciiCapitals) {
    EXPECT_EQ(NomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(NomeEmpresa(-5), QStringLiteral("<Todas>"));
    exec(QStringLiteral("insert into korva_fis.empresa (codigo_empresa, razao_social) values (77, 'Frigorífico Açores ltda')"));
    EXPECT_EQ(NomeEmpresa(77), QStringLiteral("FRIGORíFICO AçORES LTDA"));
    EXPECT_EQ(NomeEmpresa(78), QString());
}

TEST_F(SharedRoutines, ProximaSequenciaTakesOneValueOrNamesTheMissingSequence) {
    const double first = ProximaSequencia(QStringLiteral("korva_pcp.sq_pre_etiqueta"));
    EXPECT_EQ(ProximaSequencia(QStringLiteral(" korva_pcp.sq_pre_etiqueta ")), first + 1);
    try {
        ProximaSequencia(QStringLiteral("  korva_pcp.sq_nao_existe  "));
        FAIL() << "no error";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Sequence korva_pcp.sq_nao_existe não existe!"));
    }
}

TEST_F(SharedRoutines, BuscaCampoAddsTheConditionOnlyWhenGiven) {
    exec(QStringLiteral("insert into korva_fis.empresa (codigo_empresa, razao_social, sif) values (90, 'Um', '123')"));
    const QString table = QStringLiteral("KORVA_FIS.EMPRESA");
    EXPECT_EQ(BuscaCampo(table, QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"), {}, Variant(90)).toText(),
              QStringLiteral("Um"));
    EXPECT_TRUE(BuscaCampo(table, QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"),
                           QStringLiteral("SIF = '999'"), Variant(90))
                    .isNull());
    EXPECT_TRUE(BuscaCampo(table, QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"), {}, Variant::null())
                    .isNull());
}

TEST_F(SharedRoutines, CompanyServerTimeAndLayoutStamp) {
    exec(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;"), {{QStringLiteral("e"), platform::db::ftFloat, 2.0}});
    const Variant company = EmpresaAtual();
    EXPECT_EQ(company.kind(), Variant::Kind::Integer);
    EXPECT_EQ(company.toInteger(), 2);

    const double server = DataHoraServidor().days();
    EXPECT_NEAR(server, platform::DateTime::now().days(), 1.0 / 24 / 60);

    const auto uses = [&] {
        return connection
            ->execute(QStringLiteral("select nvl(qtde_utilizacao,0) q from korva_ven.layout_exp where id_layout_exp = :id"),
                      {{QStringLiteral("id"), platform::db::ftFloat, hostdb::demo::kLayoutProduct}})
            .rows.at(0)
            .at(0)
            .toNumber();
    };
    const double before = uses();
    MarcaUsoLayout(QStringLiteral("data_base"), hostdb::demo::kLayoutProduct);
    EXPECT_EQ(uses(), before + 1);
}

TEST_F(SharedRoutines, LeParametrosSessaoReadsInOrderAndDeletesOnlyPrefixedRows) {
    const QString insert = QStringLiteral("insert into korva.korva_session (name, c_value, n_value) values (:n, :v, :o)");
    exec(insert, {{"n", platform::db::ftString, "*BDE*LANGUAGE"}, {"v", platform::db::ftString, "2"}, {"o", platform::db::ftFloat, 2.0}});
    exec(insert, {{"n", platform::db::ftString, "*BDE*DEFAULT COMPANY"}, {"v", platform::db::ftString, "5"}, {"o", platform::db::ftFloat, 1.0}});
    exec(insert, {{"n", platform::db::ftString, "OUTRO"}, {"v", platform::db::ftString, "x"}, {"o", platform::db::ftFloat, 0.0}});
    EXPECT_EQ(LeParametrosSessao(), QStringLiteral("DEFAULT COMPANY=5\r\nLANGUAGE=2\r\n"));
    const auto left = connection->execute(QStringLiteral("select name from korva.korva_session")).rows;
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.at(0).at(0).toText(), QStringLiteral("OUTRO"));
    EXPECT_EQ(LeParametrosSessao(), QString());
}

TEST_F(SharedRoutines, LogotipoEmpresaGivesTheCompanysBitmapOrNone) {
    exec(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;"), {{QStringLiteral("e"), platform::db::ftFloat, 1.0}});
    const auto logo = LogotipoEmpresa();
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->isNull());
    exec(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;"), {{QStringLiteral("e"), platform::db::ftFloat, 4242.0}});
    EXPECT_EQ(LogotipoEmpresa(), nullptr);
}

}  // namespace

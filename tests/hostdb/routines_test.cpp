// The host's packages as the module calls them.

#include <gtest/gtest.h>

#include "hostdb/demoplant.h"
#include "hostdb/hostdb.h"
#include "platform/db/errors.h"
#include "enginedatabase.h"
#include "queryhelpers.h"

namespace {

using namespace hostdbtest;
using namespace platform::db;
namespace demo = hostdb::demo;

class HostRoutines : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        SKIP_UNLESS_AVAILABLE(GetParam());
        db = database.open(GetParam(), true);
    }
    EngineDatabase database;
    std::shared_ptr<Connection> db;
};

struct RightsCase {
    const char* user;
    Variant noInsert, noUpdate, noDelete;
};

TEST_P(HostRoutines, RightsComeFromTheSessionUsersRow)
{
    const RightsCase cases[] = {
        {"OPERADOR", 0, 0, 1},
        {"supervisor", 0, 0, 0},
        {"VISITANTE", Variant::null(), Variant::null(), Variant::null()},
    };
    for (const RightsCase& c : cases) {
        db->login(QString::fromLatin1(c.user));
        const ResultSet rights = db->execute(QStringLiteral(
            "SELECT korva.pkg_korva.get_NO_INSERT NO_INSERT, korva.pkg_korva.get_NO_UPDATE NO_UPDATE, "
            "korva.pkg_korva.get_NO_DELETE NO_DELETE FROM DUAL"));
        const auto& row = rights.rows.front();
        EXPECT_EQ(row[0].toText(), c.noInsert.toText()) << c.user;
        EXPECT_EQ(row[1].toText(), c.noUpdate.toText()) << c.user;
        EXPECT_EQ(row[2].toText(), c.noDelete.toText()) << c.user;
        EXPECT_EQ(row[2].isNull(), c.noDelete.isNull()) << c.user;
    }
}

struct TranslationCase {
    QString raw;
    QString shown;
};

TEST_P(HostRoutines, ErrorTranslationKnowsCodesAndPassesOthersUnchanged)
{
    const TranslationCase cases[] = {
        {QStringLiteral("ORA-00001: unique constraint (KORVA_PCP.PK_PRE_ETIQUETA) violated"),
         QStringLiteral("Registro já existe!")},
        {QStringLiteral("ORA-02292: integrity constraint (KORVA_PCP.FK_LOTE) violated - child record found"),
         QStringLiteral("Registro possui dependentes e não pode ser excluído!")},
        {QStringLiteral("NOT NULL constraint failed: korva_pcp__tabela_pcp.id_tabela_pcp"),
         QStringLiteral("Campo obrigatório não informado!")},
        {QStringLiteral("ORA-20001: Saldo insuficiente\nna conta"), QStringLiteral("ORA-20001: Saldo insuficiente\nna conta")},
        {QString(), QString()},
    };
    for (const TranslationCase& c : cases) {
        const Variant shown = firstValue(*db, QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual"),
                                         {{QStringLiteral("1"), ftString, c.raw}});
        EXPECT_EQ(shown.toText(), c.shown) << c.raw.toStdString();
    }
}

TEST_P(HostRoutines, AnEngineErrorOfADuplicateKeyTranslates)
{
    const QString insert = QStringLiteral("INSERT INTO korva_pcp.familia (id_familia, descricao) VALUES (:id, 'X')");
    QString raw;
    try {
        db->execute(insert, {{QStringLiteral("id"), ftFloat, demo::kFamilyOffal}});
    } catch (const DatabaseError& e) {
        raw = e.message();
    }
    ASSERT_FALSE(raw.isEmpty());
    EXPECT_EQ(firstValue(*db, QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual"),
                         {{QStringLiteral("1"), ftString, raw}})
                  .toText(),
              QStringLiteral("Registro já existe!"));
}

TEST_P(HostRoutines, LayoutUseStampsAreCounted)
{
    const QString stamp = lines({" begin ", "   korva_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); ", " end; "});
    for (int i = 0; i < 3; ++i) db->execute(stamp, {{QStringLiteral("ID_LAYOUT_EXP"), ftFloat, demo::kLayoutQuantity}});

    const ResultSet layouts = db->execute(QStringLiteral(
        "SELECT id_layout_exp, qtde_utilizacao, data_utilizacao FROM korva_ven.layout_exp "
        "WHERE id_layout_exp IN (102, 103) ORDER BY id_layout_exp"));
    ASSERT_EQ(layouts.rows.size(), 2u);
    EXPECT_EQ(layouts.rows[0][1].toInteger(), 3);
    EXPECT_FALSE(layouts.rows[0][2].isNull());
    EXPECT_EQ(layouts.rows[1][1].toInteger(), 0);
    EXPECT_TRUE(layouts.rows[1][2].isNull());
}

TEST_P(HostRoutines, AlphanumericIdsAreBase36PaddedToTheWidth)
{
    const std::tuple<double, double, QString> cases[] = {
        {0, 7, QStringLiteral("0000000")},  {35, 7, QStringLiteral("000000Z")},
        {36, 7, QStringLiteral("0000010")}, {1295, 3, QStringLiteral("0ZZ")},
        {46656, 3, QStringLiteral("1000")},
    };
    for (const auto& [number, width, code] : cases) {
        const Variant value = firstValue(
            *db, QStringLiteral("select korva_pcp.sequence_alphanumerico(:n, :w) sequencia from dual"),
            {{QStringLiteral("n"), ftFloat, number}, {QStringLiteral("w"), ftFloat, width}});
        EXPECT_EQ(value.toText(), code) << number;
    }
}

TEST_P(HostRoutines, LotAccountEntryOfABoxAndItsUndo)
{
    const QString incluir = QStringLiteral(
        "BEGIN korva_pcp.pkg_conta_corrente_lote.incluir(:id, null, null, null, null, null, :produto, "
        ":almoxarifado, :caixa, :data_producao, :peso, :id, :tipo_movimento, :especie_movimento, null, 'S', 0); END;");
    const std::vector<BindValue> params{
        {QStringLiteral("id"), ftFloat, 1.0},
        {QStringLiteral("produto"), ftFloat, demo::kProductPicanha},
        {QStringLiteral("almoxarifado"), ftFloat, 1.0},
        {QStringLiteral("caixa"), ftString, QStringLiteral("00000001007")},
        {QStringLiteral("data_producao"), ftDateTime, platform::DateTime::now().wholeDays()},
        {QStringLiteral("peso"), ftFloat, 20.15},
        {QStringLiteral("tipo_movimento"), ftFloat, 1.0},
        {QStringLiteral("especie_movimento"), ftString, QStringLiteral("E")},
    };
    db->execute(incluir, params);
    db->execute(incluir, params);

    const QString entries = QStringLiteral(
        "SELECT id_lote_entrada, numero_caixa, peso, estorno, id_lote_entrada_origem FROM korva_pcp.conta_corrente_lote");
    const ResultSet stored = db->execute(entries);
    ASSERT_EQ(stored.rows.size(), 2u);
    EXPECT_EQ(stored.rows[0][1].toText(), QStringLiteral("00000001007"));
    EXPECT_DOUBLE_EQ(stored.rows[0][2].toNumber(), 20.15);
    EXPECT_EQ(stored.rows[0][3].toText(), QStringLiteral("S"));

    // Taking a replacement back removes the box's newest entry of the day.
    db->execute(QStringLiteral(
                    "DELETE FROM korva_pcp.conta_corrente_lote WHERE id_conta_corrente_lote = "
                    "(SELECT MAX(id_conta_corrente_lote) FROM korva_pcp.conta_corrente_lote "
                    "WHERE id_lote_entrada = :id_lote_entrada "
                    "AND data_criacao BETWEEN TRUNC(SYSDATE) AND TRUNC(SYSDATE) + 0.99999)"),
                {{QStringLiteral("id_lote_entrada"), ftFloat, 1.0}});
    EXPECT_EQ(db->execute(entries).rows.size(), 1u);

    EXPECT_THROW(db->execute(QStringLiteral("BEGIN korva_pcp.pkg_conta_corrente_lote.incluir(1, 2, 3); END;")),
                 DatabaseError);
}

// The demo's refusing on-line accounting: the failed insert leaves the pre-label's
// inconsistencies pending in the session, though the failure rolls the statement back.
TEST_P(HostRoutines, ARefusedPreLabelLeavesItsInconsistenciesPending)
{
    db->execute(QStringLiteral("BEGIN korva.pkg_korva.set_empresa(3); END;"));
    const QString insert = QStringLiteral("insert into korva_pcp.pre_etiqueta (id_pre_etiqueta) values (:id)");
    hostdb::refuseOnlineAccounting(*db);
    try {
        db->execute(insert, {{QStringLiteral("id"), ftFloat, 9042.0}});
        ADD_FAILURE() << "the insert was accepted";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-20010: CTB_ONLINE"))) << e.message().toStdString();
    }
    EXPECT_EQ(firstValue(*db, QStringLiteral("select count(*) from korva_pcp.pre_etiqueta where id_pre_etiqueta = 9042"))
                  .toInteger(),
              0);

    db->execute(QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    const ResultSet listed = db->execute(QStringLiteral(
        "select codigo_empresa, chave, documento, especie, trunc(data) - trunc(sysdate) "
        "from korva_fis.inconsistencia_contabilizacao"));
    ASSERT_EQ(listed.rows.size(), 3u);
    for (const auto& row : listed.rows) {
        EXPECT_EQ(row[0].toInteger(), 3);
        EXPECT_EQ(row[1].toInteger(), 9042);
        EXPECT_EQ(row[2].toText(), QStringLiteral("PE 9042"));
        EXPECT_EQ(row[3].toText(), QStringLiteral("PRODUÇÃO"));
        EXPECT_EQ(row[4].toInteger(), 0);
    }

    db->execute(QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;END;"));
    db->execute(QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    EXPECT_EQ(firstValue(*db, QStringLiteral("select count(*) from korva_fis.inconsistencia_contabilizacao")).toInteger(), 0);
}

class HostRoles : public HostRoutines {
protected:
    void SetUp() override
    {
        HostRoutines::SetUp();
        if (db) hostdb::createRole(*db, QString::fromLatin1(demo::kRole), kPassword);
    }
    const QString kPassword = QStringLiteral("Q7W2E9R4T1Y6U3I8O5P0A2S7D4F9G");
};

TEST_P(HostRoles, SetRoleWithTheRightPasswordEnablesTheRole)
{
    db->execute(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ") + kPassword);
    EXPECT_EQ(db->packageVariable(QStringLiteral("sys.set_role.papel_ativo")).toText(), QStringLiteral("KORVA_USER"));
}

TEST_P(HostRoles, SetRoleRefusesWrongPasswordsAndUnknownRolesWithoutShowingThePassword)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY WRONG1PASSWORD"), QStringLiteral("ORA-01979")},
        {QStringLiteral("SET ROLE KORVA_ADMIN IDENTIFIED BY ") + kPassword, QStringLiteral("ORA-01919")},
    };
    for (const auto& [statement, code] : cases) {
        try {
            db->execute(statement);
            ADD_FAILURE() << "accepted: " << code.toStdString();
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith(code)) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("WRONG1PASSWORD")));
            EXPECT_FALSE(e.message().contains(kPassword));
        }
    }
    EXPECT_TRUE(db->packageVariable(QStringLiteral("sys.set_role.papel_ativo")).isEmpty());
}

TEST_P(HostRoles, ThePasswordIsNotStored)
{
    const ResultSet stored = db->execute(QStringLiteral("SELECT papel, sal, hash_senha FROM korva.papel_acesso"));
    ASSERT_EQ(stored.rows.size(), 1u);
    for (const Variant& value : stored.rows.front()) EXPECT_FALSE(value.toText().contains(kPassword));
}

INSTANTIATE_TEST_SUITE_P(Engines, HostRoutines, kEngines, engineTestName);
INSTANTIATE_TEST_SUITE_P(Engines, HostRoles, kEngines, engineTestName);

}  // namespace

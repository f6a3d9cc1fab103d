// Opening the host database: new and existing files, sessions, the initializer.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "hostdb/demoplant.h"
#include "hostdb/hostdb.h"
#include "queryhelpers.h"

namespace {

using namespace hostdbtest;
using namespace platform::db;
namespace demo = hostdb::demo;

const QString kCurrentCompany = QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual");
const QString kSetCompany = QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;");
const QString kPreLabels = QStringLiteral("select count(*) from korva_pcp.pre_etiqueta");

class HostDatabaseFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("korva.db")); }
};

TEST_F(HostDatabaseFile, ANewFileGetsTheDemoOnceAndKeepsItsRows)
{
    qint64 preLabels = 0;
    {
        auto first = hostdb::openFile(path(), {});
        preLabels = firstValue(*first, kPreLabels).toInteger();
        EXPECT_GT(preLabels, 0);
        first->execute(QStringLiteral("delete from korva_pcp.pre_etiqueta where id_linha_producao = 2"));
        preLabels = firstValue(*first, kPreLabels).toInteger();
    }
    auto again = hostdb::openFile(path(), {});
    EXPECT_EQ(firstValue(*again, kPreLabels).toInteger(), preLabels);
    EXPECT_EQ(again->user(), QStringLiteral("OPERADOR"));
    EXPECT_EQ(firstValue(*again, QStringLiteral("select korva_pcp.sequence_alphanumerico(35, 2) from dual")).toText(),
              QStringLiteral("0Z"));
}

TEST_F(HostDatabaseFile, EachSessionKeepsItsOwnCompany)
{
    auto first = hostdb::openFile(path(), {});
    auto second = hostdb::openFile(path(), {});
    EXPECT_TRUE(firstValue(*first, kCurrentCompany).isNull());

    first->execute(kSetCompany, {{QStringLiteral("empresa"), ftFloat, double(demo::kCompany)}});
    second->execute(kSetCompany, {{QStringLiteral("empresa"), ftFloat, double(demo::kOtherCompany)}});
    EXPECT_EQ(firstValue(*first, kCurrentCompany).toInteger(), demo::kCompany);
    EXPECT_EQ(firstValue(*second, kCurrentCompany).toInteger(), demo::kOtherCompany);
}

TEST_F(HostDatabaseFile, EachSessionHasItsOwnHandoffRows)
{
    const QString insert = QStringLiteral(
        "insert into korva.korva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', :v, 1)");
    const QString rows = QStringLiteral("select c_value from korva.korva_session where name like '*BDE*%'");
    auto stationA = hostdb::openFile(path(), {});
    auto stationB = hostdb::openFile(path(), {});
    stationA->execute(insert, {{QStringLiteral("v"), ftString, QStringLiteral("2")}});
    EXPECT_TRUE(stationB->execute(rows).rows.empty());
    stationB->execute(insert, {{QStringLiteral("v"), ftString, QStringLiteral("3")}});
    EXPECT_EQ(stationB->execute(QStringLiteral("delete korva.korva_session where name like '*BDE*%'")).rowsAffected, 1);
    EXPECT_EQ(firstValue(*stationA, rows).toText(), QStringLiteral("2"));
}

TEST(HostDatabase, TheInitializerInstallsTheRoutinesOnAConnection)
{
    hostdb::installAsInitializer();
    auto connection = Connection::open(QStringLiteral(":memory:"));
    EXPECT_FALSE(connection->hasFunction(QStringLiteral("korva.pkg_korva.get_empresa")));
    Connection::runInitializer(*connection);
    EXPECT_TRUE(connection->hasFunction(QStringLiteral("KORVA.PKG_KORVA.GET_EMPRESA")));
    EXPECT_TRUE(connection->hasProcedure(QStringLiteral("sys.set_role")));
    EXPECT_TRUE(connection->hasSchema(QStringLiteral("korva_pcp")));
    Connection::setInitializer({});
}

TEST(HostDatabase, AnEmptyDatabaseHasTheObjectsButNoPlant)
{
    auto db = hostdb::openMemory(false, QStringLiteral("CONSULTA"));
    EXPECT_EQ(db->user(), QStringLiteral("CONSULTA"));
    EXPECT_EQ(firstValue(*db, QStringLiteral("select dummy from dual")).toText(), QStringLiteral("X"));
    EXPECT_EQ(firstValue(*db, QStringLiteral("select count(*) from korva_pcp.linha_producao")).toInteger(), 0);
    EXPECT_GT(firstValue(*db, QStringLiteral("select count(*) from korva.traducao_erro")).toInteger(), 0);
}

}  // namespace

// The host database's C interface: what a host written in C gets from prelabel.h.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <prelabel.h>

#include "platform/db/connection.h"
#include "platform/db/errors.h"

namespace {

using platform::db::Connection;

std::string error() { return prelabel_hostdb_error(); }

qint64 count(Connection& connection, const char* table) {
    return connection.execute(QStringLiteral("select count(*) from ") + QLatin1String(table)).rows.at(0).at(0).toInteger();
}

TEST(HostDatabaseC, TheHandleIsALiveEngineSessionWithTheHostsPackages) {
    prelabel_db_handle session = prelabel_hostdb_open(":memory:", "maria", 1);
    ASSERT_NE(session, nullptr) << error();
    EXPECT_EQ(error(), "");
    const auto connection = Connection::fromHandle(session);
    EXPECT_EQ(connection->user(), QStringLiteral("MARIA"));
    EXPECT_GT(count(*connection, "korva_pcp.pre_etiqueta"), 0) << "the demo plant";

    EXPECT_EQ(prelabel_hostdb_execute(session, "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(2); END;"), 0) << error();
    EXPECT_EQ(prelabel_hostdb_execute(
                  session, "insert into korva.korva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '2', 1)"),
              0);
    EXPECT_EQ(count(*connection, "korva.korva_session"), 1);
    EXPECT_EQ(connection->execute(QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa from dual")).rows.at(0).at(0).toInteger(), 2);

    prelabel_hostdb_close(session);
    EXPECT_FALSE(connection->isOpen());
    EXPECT_THROW(Connection::fromHandle(session), platform::db::DatabaseError) << "the engine no longer knows it";
    EXPECT_EQ(prelabel_hostdb_execute(session, "select 1 from dual"), -1);
    EXPECT_EQ(error(), "No open session has this handle");
    prelabel_hostdb_close(session);
    prelabel_hostdb_close(nullptr);
}

TEST(HostDatabaseC, FailuresComeBackAsAnErrorValueAndAMessage) {
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("plant.db"));
    EXPECT_EQ(prelabel_hostdb_open(missing.toUtf8().constData(), nullptr, 0), nullptr);
    EXPECT_EQ(error(), "There is no plant database at " + missing.toStdString());
    EXPECT_FALSE(QFileInfo::exists(missing)) << "nothing is created without the demo";
    EXPECT_EQ(prelabel_hostdb_open(nullptr, nullptr, 1), nullptr);
    EXPECT_EQ(error(), "No database named");

    prelabel_db_handle session = prelabel_hostdb_open(":memory:", nullptr, 0);
    ASSERT_NE(session, nullptr) << error();
    EXPECT_EQ(Connection::fromHandle(session)->user(), QStringLiteral("OPERADOR"));
    EXPECT_EQ(prelabel_hostdb_execute(session, "select * from korva.no_such_table"), -1);
    EXPECT_NE(error().find("no_such_table"), std::string::npos) << "the engine's own message: " << error();
    EXPECT_EQ(prelabel_hostdb_execute(session, nullptr), -1);
    EXPECT_EQ(error(), "No statement given");
    EXPECT_EQ(prelabel_hostdb_execute(session, "select 1 from dual"), 0);
    EXPECT_EQ(error(), "") << "a call that succeeds clears the last failure";
    prelabel_hostdb_close(session);
}

// However the scheme is spelled, a server address is no file name: nothing is created
// under it, and the password in it shows in no message.
TEST(HostDatabaseC, AServerAddressIsNeverAPath) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    for (const char* address : {"PostgreSQL://operador:Sec%ret2024@127.0.0.1:1/plant",
                                "Postgres://operador:Sec/ret2024@127.0.0.1:1/plant"}) {
        for (const int demo : {0, 1}) {
            EXPECT_EQ(prelabel_hostdb_open(address, nullptr, demo), nullptr);
            EXPECT_EQ(error().find("ret2024"), std::string::npos) << error();
            EXPECT_EQ(error().find("Sec"), std::string::npos) << error();
        }
    }
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST(HostDatabaseC, ADemoDatabaseFileIsCreatedOnceAndOpenedAgain) {
    QTemporaryDir folder;
    const QByteArray path = folder.filePath(QStringLiteral("demo.db")).toUtf8();
    prelabel_db_handle first = prelabel_hostdb_open(path.constData(), nullptr, 1);
    ASSERT_NE(first, nullptr) << error();
    ASSERT_EQ(prelabel_hostdb_execute(first, "delete from korva_pcp.pre_etiqueta"), 0) << error();
    prelabel_hostdb_close(first);

    prelabel_db_handle again = prelabel_hostdb_open(path.constData(), nullptr, 0);
    ASSERT_NE(again, nullptr) << error();
    EXPECT_EQ(count(*Connection::fromHandle(again), "korva_pcp.pre_etiqueta"), 0) << "opened, not seeded again";
    prelabel_hostdb_close(again);
}

}  // namespace

// A server address with a password in it: the password shows in no message, and the
// scheme is read the same in any letter case.

#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/serveraddress.h"
#include "testdatabase.h"
#include "testserver.h"

using namespace platform::db;

namespace {

// Nothing listens on port 1 of this machine: every address fails after it was read.
const char* const kRefusedAddresses[] = {
    "postgresql://operador:Sec%ret2024@127.0.0.1:1/plant",
    "postgresql://operador:Sec/ret2024@127.0.0.1:1/plant",
    "postgresql://operador:Sec@ret2024@127.0.0.1:1/plant",
    "postgres://operador:Sec%25ret2024@127.0.0.1:1/plant",
    "PostgreSQL://operador:Sec%ret2024@127.0.0.1:1/plant",
    "POSTGRES://operador:Sec:ret2024@127.0.0.1:1/plant?connect_timeout=5",
    "postgresql://operador@127.0.0.1:1/plant?password=Sec%ret2024",
    "postgresql://operador:Sec%ret2024@[::1:1/plant",
    "postgresql://operador:Sec%ret2024@127.0.0.1:port/plant",
};

TEST(ServerAddress, APasswordInTheAddressShowsInNoMessage) {
    for (const char* address : kRefusedAddresses) {
        SCOPED_TRACE(address);
        const QString text = QString::fromLatin1(address);
        EXPECT_TRUE(isServerAddress(text));
        try {
            Connection::open(text);
            ADD_FAILURE() << "connected";
        } catch (const DatabaseError& e) {
            EXPECT_FALSE(e.message().contains(QStringLiteral("ret2024"))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("Sec"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-"))) << e.message().toStdString();
        }
    }
}

TEST(ServerAddress, OnlyAServerSchemeIsAServer) {
    for (const char* file : {"plant.db", "/var/lib/plant/postgresql://x", "postgresql:/x", ":memory:"}) {
        EXPECT_FALSE(isServerAddress(QString::fromLatin1(file))) << file;
    }
}

// The test server trusts its local users, so any password is taken: what it shows is
// that the address was read as libpq reads its own, whatever the password holds.
TEST(ServerAddress, EverySpellingOfTheSchemeAndAnyPasswordReachTheServer) {
    SKIP_WITHOUT_SERVER();
    const QUrl server(testdb::serverUri());
    const QUrlQuery query(server);
    const QString rest = QStringLiteral("@%1?%2").arg(server.path(QUrl::FullyEncoded), query.toString(QUrl::FullyEncoded));
    for (const char* prefix : {"PostgreSQL://postgres:Sec%25ret2024", "POSTGRES://postgres:Sec/ret@2024",
                               "postgresql://postgres"}) {
        SCOPED_TRACE(prefix);
        const auto db = Connection::open(QString::fromLatin1(prefix) + rest);
        EXPECT_EQ(db->engine(), Engine::PostgreSQL);
        EXPECT_EQ(testdb::scalar(*db, QStringLiteral("SELECT 1 + 1 FROM dual")).toInteger(), 2);
    }
}

}  // namespace

#pragma once

// A database of its own on the tests' PostgreSQL server, for a test on the server engine.

#include <QString>

#include "support/serverdatabase.h"

namespace testdb {

// The server the test run started (PRELABEL_TEST_POSTGRES); empty when there is none.
inline QString serverUri() { return testsupport::testServerUri(); }

// The shared test database (created fresh, dropped when it goes) with the schemas korva,
// korva_pcp, korva_ven and sys.
class ServerDatabase {
public:
    ServerDatabase();

    QString uri() const { return database_.uri(); }
    // Runs `sql` on the database through a plain libpq session of the test's own;
    // raises std::runtime_error with the server's message when it fails.
    void run(const QString& sql) const;

private:
    testsupport::ServerDatabase database_;
};

}  // namespace testdb

// Skips the test when no server was started for it.
#define SKIP_WITHOUT_SERVER()                                                          \
    if (testdb::serverUri().isEmpty()) GTEST_SKIP() << "PRELABEL_TEST_POSTGRES is not set"

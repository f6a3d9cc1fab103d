#pragma once

// A database of its own on the tests' PostgreSQL server, for a test on the server engine.

#include <QString>

namespace testdb {

// The server the test run started (PRELABEL_TEST_POSTGRES); empty when there is none.
QString serverUri();

// Creates a fresh database with the schemas korva, korva_pcp, korva_ven and sys, and
// drops it when it goes (the sessions still on it ended).
class ServerDatabase {
public:
    ServerDatabase();
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    QString uri() const { return uri_; }
    // Runs `sql` on the database through a plain libpq session of the test's own;
    // raises std::runtime_error with the server's message when it fails.
    void run(const QString& sql) const;

private:
    QString name_;
    QString uri_;
};

}  // namespace testdb

// Skips the test when no server was started for it.
#define SKIP_WITHOUT_SERVER()                                                          \
    if (testdb::serverUri().isEmpty()) GTEST_SKIP() << "PRELABEL_TEST_POSTGRES is not set"

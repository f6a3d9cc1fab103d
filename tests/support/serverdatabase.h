#pragma once

// A database of its own on the tests' private PostgreSQL server, for one test case.

#include <QString>
#include <functional>

namespace testsupport {

// The test server's maintenance address (PRELABEL_TEST_POSTGRES); empty in a run
// without the server, where server-engine tests skip.
QString testServerUri();

// Dropped with the object, its sessions ended. Needs testServerUri().
class ServerDatabase {
public:
    // Created from template1 (which has orafce).
    ServerDatabase();
    // A copy of the database of this kind, which `seed` fills once per test process
    // through its address and must leave without a session on it: seeding takes far
    // longer than copying.
    ServerDatabase(const QString& kind, const std::function<void(const QString& uri)>& seed);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    // The postgresql:// address of the database.
    const QString& uri() const { return uri_; }

private:
    void createFrom(const QString& templateName);

    QString name_;
    QString uri_;
};

}  // namespace testsupport

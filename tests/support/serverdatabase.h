#pragma once

// A database of its own on the tests' private PostgreSQL server, for one test case.

#include <QString>

namespace testsupport {

// The test server's maintenance address (PRELABEL_TEST_POSTGRES); empty in a run
// without the server, where server-engine tests skip.
QString testServerUri();

// Created from template1 (which has orafce), dropped with the object, its sessions
// ended. Needs testServerUri().
class ServerDatabase {
public:
    ServerDatabase();
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    // The postgresql:// address of the database.
    const QString& uri() const { return uri_; }

private:
    QString name_;
    QString uri_;
};

}  // namespace testsupport

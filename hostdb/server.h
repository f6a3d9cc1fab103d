#pragma once

// Internal to hostdb: the host's objects on a database server, where its packages are
// server-side functions (hostdb/server/*.sql) instead of routines of the connection.

namespace platform::db {
class Connection;
}

namespace hostdb::internal {

bool onServer(const platform::db::Connection& connection);

// The schemas, before the tables.
void createServerSchemas(platform::db::Connection& connection);
// The packages and triggers, after the tables; running them again replaces them.
void createServerRoutines(platform::db::Connection& connection);
// The session tables, each a view of the session's own rows (after the routines).
void createServerSessionTables(platform::db::Connection& connection);
// What a new session of the server sets up: its package variables as Oracle starts them.
void startServerSession(platform::db::Connection& connection);
// Waits until no other session of the database holds the turn to create the host's
// objects, then holds it until the transaction it runs in ends.
void waitForServerCreationTurn(platform::db::Connection& connection);
// Drops the session tables' rows of sessions that have ended.
void clearEndedServerSessions(platform::db::Connection& connection);

}  // namespace hostdb::internal

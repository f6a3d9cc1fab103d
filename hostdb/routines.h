#pragma once

// Internal to hostdb: the host's packages, installed per connection.

namespace platform::db {
class Connection;
}

namespace hostdb::internal {

void installKorvaRoutines(platform::db::Connection& connection);
void installErrorRoutines(platform::db::Connection& connection);
void installInconsistencyRoutines(platform::db::Connection& connection);
void installPcpRoutines(platform::db::Connection& connection);
void installVenRoutines(platform::db::Connection& connection);
void installRoleRoutines(platform::db::Connection& connection);
void installLoteEntradaRoutines(platform::db::Connection& connection);

// The package variables a session starts with, as Oracle initialises them.
void initialisePackageVariables(platform::db::Connection& connection);

// The delete trigger of korva_pcp.lote_entrada that records boxes taken back.
void createLoteEntradaTriggers(platform::db::Connection& connection);

// The operator texts of the raw database messages every installation knows.
void insertErrorTranslations(platform::db::Connection& connection);

}  // namespace hostdb::internal

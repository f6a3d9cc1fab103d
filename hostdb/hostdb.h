#pragma once

// The host's database: its objects, its packages and a demo plant, on the embedded engine
// or on a database server.

#include <QString>
#include <memory>

#include "platform/core/datetime.h"
#include "platform/db/connection.h"

namespace hostdb {

struct DemoOptions {
    // Whether an empty database gets the demo plant; without it, only the host's objects.
    bool seedDemo = false;
    // Database user of the demo operator; gets the lines, rights and pre-labels.
    QString user = QStringLiteral("OPERADOR");
    // Password of the role KORVA_USER; the role is created only when one is given.
    QString rolePassword;
};

// The name under which the database knows a user: in capitals, as Oracle keeps
// unquoted names and USER returns them.
QString databaseUser(const QString& user);

// Registers the schemas and the host's packages on a connection and creates its session
// tables (korva.korva_session). Needed on every connection opened on the database:
// routines and session rows live in the session, not in the file. On a server the
// packages and session tables are the database's own; this starts the session's package
// variables.
void installRoutines(platform::db::Connection& connection);

// Makes every connection that an alias opens by itself get the routines.
void installAsInitializer();

// Creates the tables, sequences, DUAL and the standard error translations in a new
// database (installs the routines on the connection first); on a server also the schemas
// and the packages as server-side functions.
void createObjects(platform::db::Connection& connection);

// The indexes that keep the module's statements fast on a year of production; both
// may run again on a database that has them (or lacks them) already.
void createIndexes(platform::db::Connection& connection);
void dropIndexes(platform::db::Connection& connection);

// Fills a database made by createObjects with the demo plant, dated from today.
void seedDemoPlant(platform::db::Connection& connection, const DemoOptions& options);

// The demo plant keeps the day it is dated from and which rows are its own. Moving it to
// another day shifts the dates of those rows by the days between, so a demo file seeded
// days ago still has today's programme, yesterday's left-overs and this morning's
// pre-labels; rows stored since keep their dates. The move reads the demo day under the
// same lock that it writes under, so stations opening at once move it once. A database
// not seeded as the demo plant is left alone.
void recordDemoDay(platform::db::Connection& connection, platform::DateTime today);
void moveDemoPlantTo(platform::db::Connection& connection, platform::DateTime today);

// A new in-memory database with its objects, logged in as `user`; with the demo plant
// when asked for.
std::shared_ptr<platform::db::Connection> openMemory(bool demoPlant,
                                                     const QString& user = QStringLiteral("OPERADOR"));
// The same with the demo plant seeded from the given options.
std::shared_ptr<platform::db::Connection> openMemory(const DemoOptions& options);

// Opens a database file logged in as options.user; a file without the host's objects
// gets them, and the demo plant when options.seedDemo asks for it; a demo plant of an
// earlier day is moved to today.
std::shared_ptr<platform::db::Connection> openFile(const QString& path, const DemoOptions& options);

// Whether a database address names a server's database (postgresql:// or postgres://, in
// any letter case) rather than a file.
bool isServerAddress(const QString& address);

// The same on a database server (a postgresql:// address): a database without the host's
// objects gets them (and the demo plant when asked for) in one transaction. The server needs the orafce
// extension in the database.
std::shared_ptr<platform::db::Connection> openServer(const QString& uri, const DemoOptions& options);

// Creates or replaces a database role that SET ROLE enables with the password.
void createRole(platform::db::Connection& connection, const QString& role, const QString& password);

// One accounting inconsistency waiting in the session for
// KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia.
struct Inconsistency {
    int codigoEmpresa = 0;
    platform::DateTime data;
    double chave = 0;
    QString especie;
    QString documento;
    QString descricaoErro;
};

// Adds to the session's pending inconsistencies (what a failed on-line accounting leaves).
void addPendingInconsistency(platform::db::Connection& connection, const Inconsistency& item);

// From now on the session's on-line accounting refuses every pre-label stored
// (korva_pcp.pre_etiqueta): it leaves three inconsistencies of the current company pending
// and the insert fails with an ORA-20010 "CTB_ONLINE" error. For the demo and the tests
// of the accounting listing.
void refuseOnlineAccounting(platform::db::Connection& connection);

}  // namespace hostdb

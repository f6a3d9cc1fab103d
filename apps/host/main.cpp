/*
 * Runs the module library in a small host process. The options lead to an open database, whose
 * session is prepared before the module receives the connection's handle, shows its window and is
 * shut down. The module works on the same connection that the preparation used, so the order of
 * the steps in run matters. Failures travel as exceptions up to main, which prints them and turns
 * them into an exit status.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>

#include "hostdb/hostdb.h"
#include "hostoptions.h"
#include "moduleloader.h"
#include "platform/core/exceptions.h"
#include "platform/db/connection.h"

namespace {

// A fresh role password for a new demo database; the module only needs it when it
// logs in by itself, which a host-attached session never does.
QString newRolePassword() {
    // Holds 36 characters, which must agree with the bound below: bounded(36) gives 0 to 35, so
    // the terminating zero is not drawn.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString password;
    for (int i = 0; i < 29; ++i) {
        password += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(36)]);
    }
    return password;
}

// --memory is tested first because `database` is filled in even when the user named none; it
// therefore wins over --database.
std::shared_ptr<platform::db::Connection> openDatabase(const HostOptions& options) {
    hostdb::DemoOptions demo;
    demo.seedDemo = options.demo;
    demo.user = options.user;
    if (options.memory) {
        demo.rolePassword = newRolePassword();
        return hostdb::openMemory(demo);
    }
    if (hostdb::isServerAddress(options.database)) {
        // Used only if the server's database is new and gets the demo plant.
        if (options.demo) demo.rolePassword = newRolePassword();
        return hostdb::openServer(options.database, demo);
    }
    // A first run with the default path has no folder yet, and opening a file does not create one.
    QDir().mkpath(QFileInfo(options.database).absolutePath());
    // Must be decided before openFile, because afterwards the file may exist. For a file already
    // there, rolePassword keeps its default.
    if (options.demo && !QFileInfo::exists(options.database)) demo.rolePassword = newRolePassword();
    return hostdb::openFile(options.database, demo);
}

void writeHandoff(platform::db::Connection& db, const HostOptions& options) {
    using platform::db::BindValue;
    const QString insert = QStringLiteral(
        "insert into korva.korva_session (name, c_value, n_value) values (:name, :value, :ordem)");
    // Clears the rows of an earlier run, which a database file or a server may still hold, before
    // the two are inserted again. Only the % is a wildcard; the asterisks are part of the names.
    db.execute(QStringLiteral("delete korva.korva_session where name like '*BDE*%'"));
    db.execute(insert, {{QStringLiteral("name"), platform::db::ftString, QStringLiteral("*BDE*LANGUAGE")},
                        {QStringLiteral("value"), platform::db::ftString, options.language},
                        {QStringLiteral("ordem"), platform::db::ftFloat, 1.0}});
    db.execute(insert, {{QStringLiteral("name"), platform::db::ftString, QStringLiteral("*BDE*DEFAULT COMPANY")},
                        {QStringLiteral("value"), platform::db::ftString, options.company},
                        {QStringLiteral("ordem"), platform::db::ftFloat, 2.0}});
}

// The plant application works in one company of the session, as its login chose.
void setCompany(platform::db::Connection& db, const HostOptions& options) {
    db.execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"),
               {{QStringLiteral("empresa"), platform::db::ftFloat, options.company.toDouble()}});
}

int run(const HostOptions& options) {
    auto db = openDatabase(options);
    if (options.commitNoWait) db->execute(QStringLiteral("ALTER SESSION SET COMMIT_WAIT = NOWAIT"));
    hostdb::installAsInitializer();
    setCompany(*db, options);
    writeHandoff(*db, options);
    // Declared after `db`, so it is destroyed first: the library is unloaded while the connection
    // is still held.
    ModuleLoader module(options.module);
    module.DBSync(0, db->handle(), 0);
    if (options.accountingError) hostdb::refuseOnlineAccounting(*db);
    module.Ex_F_PreEtiqueta(0, options.nonModal ? 0u : 1u);
    // No application object is created in this function or in main, and exec needs one, hence the
    // test.
    if (options.nonModal && QCoreApplication::instance()) QCoreApplication::exec();
    // Skipped when a step above throws; the destructor then leaves the library mapped.
    module.finish();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QString message;
    bool ok = true;
    const auto options = parseHostOptions(argc, argv, message, ok);
    // Help goes to stdout with status 0, a wrong command line to stderr with 2, which keeps it
    // apart from the 1 of a failed run.
    if (!options) {
        std::fputs(message.toLocal8Bit().constData(), ok ? stdout : stderr);
        return ok ? 0 : 2;
    }
    try {
        return run(*options);
    } catch (const platform::Exception& e) {
        std::fprintf(stderr, "prelabel-host: %s\n", e.message().toLocal8Bit().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "prelabel-host: %s\n", e.what());
    }
    return 1;
}

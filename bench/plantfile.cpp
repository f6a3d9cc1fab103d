/*
 * Builds a demo database file, fills it with the caller's statements and puts it behind an alias.
 * The rows go in through plain SQLite, in one transaction and without indexes, and the file is
 * then reopened through hostdb. After that useIndexes() drops or recreates the indexes on the open
 * connection.
 */
#include "plantfile.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <stdexcept>

#include "hostdb/hostdb.h"

namespace {

void runNative(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied first, because the text is freed before the throw.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(message + " in: " + sql.toStdString());
    }
}

}  // namespace

PlantFile::PlantFile(const QStringList& statements) {
    QElapsedTimer clock;
    clock.start();
    hostdb::DemoOptions options;
    options.seedDemo = true;
    {
        // The scope releases this connection before SQLite opens the same file.
        auto created = hostdb::openFile(path_, options);
        hostdb::dropIndexes(*created);
    }
    sqlite3* native = nullptr;
    if (sqlite3_open(path_.toUtf8().constData(), &native) != SQLITE_OK) throw std::runtime_error("cannot open");
    // A throw-away file: no journal while it is filled.
    runNative(native, QStringLiteral("PRAGMA journal_mode = OFF"));
    runNative(native, QStringLiteral("PRAGMA synchronous = OFF"));
    // A negative size is in KiB: 256 MB.
    runNative(native, QStringLiteral("PRAGMA cache_size = -262144"));
    runNative(native, QStringLiteral("BEGIN"));
    for (const QString& sql : statements) runNative(native, sql);
    runNative(native, QStringLiteral("COMMIT"));
    sqlite3_close(native);
    db_ = hostdb::openFile(path_, options);  // puts the indexes back
    alias_.setHandle(db_->handle());
    secondsToGenerate_ = clock.elapsed() / 1000.0;
}

PlantFile::~PlantFile() { alias_.Close(); }

void PlantFile::useIndexes(bool on) {
    if (on == indexed_) return;
    on ? hostdb::createIndexes(*db_) : hostdb::dropIndexes(*db_);
    indexed_ = on;
}

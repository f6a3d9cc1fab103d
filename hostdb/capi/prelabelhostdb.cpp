#include <prelabel.h>

#include <QFileInfo>
#include <map>
#include <mutex>
#include <string>

#include "hostdb/hostdb.h"
#include "platform/core/exceptions.h"

namespace {

using platform::db::Connection;

thread_local std::string lastError;

// The sessions opened here live until closed, whoever else holds them.
std::mutex sessionsLock;
std::map<prelabel_db_handle, std::shared_ptr<Connection>> sessions;

std::shared_ptr<Connection> openDatabase(const QString& database, const hostdb::DemoOptions& options, bool demo) {
    if (database == QLatin1String(":memory:")) {
        return demo ? hostdb::openMemory(options) : hostdb::openMemory(false, options.user);
    }
    if (hostdb::isServerAddress(database)) return hostdb::openServer(database, options);
    if (!demo && !QFileInfo::exists(database)) {
        throw platform::Exception(QStringLiteral("There is no plant database at ") + database);
    }
    return hostdb::openFile(database, options);
}

std::shared_ptr<Connection> session(prelabel_db_handle handle) {
    const std::lock_guard<std::mutex> lock(sessionsLock);
    const auto found = sessions.find(handle);
    if (found == sessions.end()) throw platform::Exception(QStringLiteral("No open session has this handle"));
    return found->second;
}

// No exception may cross into a C caller: a failure becomes the caller's error value.
template <typename Result, typename Fn>
Result reported(Result failed, Fn&& fn) noexcept {
    try {
        lastError.clear();
        return fn();
    } catch (const std::exception& error) {
        lastError = platform::messageOf(error).toStdString();
    } catch (...) {
        lastError = "An unknown error";
    }
    return failed;
}

}  // namespace

extern "C" {

prelabel_db_handle prelabel_hostdb_open(const char* database, const char* user, int demo) {
    return reported<prelabel_db_handle>(nullptr, [&] {
        if (!database || !*database) throw platform::Exception(QStringLiteral("No database named"));
        hostdb::DemoOptions options;
        options.seedDemo = demo != 0;
        if (user && *user) options.user = QString::fromUtf8(user);
        hostdb::installAsInitializer();
        auto connection = openDatabase(QString::fromUtf8(database), options, demo != 0);
        const std::lock_guard<std::mutex> lock(sessionsLock);
        return sessions.emplace(connection->handle(), connection).first->first;
    });
}

int prelabel_hostdb_execute(prelabel_db_handle handle, const char* statement) {
    return reported(-1, [&] {
        if (!statement) throw platform::Exception(QStringLiteral("No statement given"));
        session(handle)->execute(QString::fromUtf8(statement));
        return 0;
    });
}

void prelabel_hostdb_close(prelabel_db_handle handle) {
    reported(0, [&] {
        std::shared_ptr<Connection> closing;
        {
            const std::lock_guard<std::mutex> lock(sessionsLock);
            const auto found = sessions.find(handle);
            if (found == sessions.end()) return 0;
            closing = std::move(found->second);
            sessions.erase(found);
        }
        closing->close();
        return 0;
    });
}

const char* prelabel_hostdb_error(void) { return lastError.c_str(); }

}  // extern "C"

#include "platform/db/database.h"

#include <map>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/db/dataset.h"

namespace platform::db {

namespace {

struct Aliases {
    std::mutex mutex;
    std::map<QString, Database*> byName;  // keys in lower case
};

// Never destroyed, so that a Database in a host's static storage can still leave it at exit.
Aliases& aliases() {
    static Aliases& a = *new Aliases;
    return a;
}

QString aliasKey(const QString& name) { return name.trimmed().toLower(); }

QString lineName(const QString& line) { return line.section(QLatin1Char('='), 0, 0).trimmed(); }

}  // namespace

Database::Database(const QString& databaseName) : name_(databaseName) {
    Aliases& a = aliases();
    std::lock_guard guard(a.mutex);
    if (!a.byName.emplace(aliasKey(name_), this).second) {
        throw Exception(QStringLiteral("Duplicate database name '%1'").arg(name_));
    }
}

Database::~Database() {
    try {
        Close();
    } catch (...) {
        // A destructor must not throw; the connection goes with the object anyway.
    }
    Aliases& a = aliases();
    std::lock_guard guard(a.mutex);
    a.byName.erase(aliasKey(name_));
}

QString Database::DatabaseName() const { return name_; }

QStringList Database::Params() const {
    std::lock_guard guard(mutex_);
    return params_;
}

void Database::setParams(const QStringList& lines) {
    std::lock_guard guard(mutex_);
    params_ = lines;
    applyLanguage();
}

// A LANGUAGE parameter (the host's, handed over) is the session's date language too.
void Database::applyLanguage() {
    const QString language = paramValue(QStringLiteral("LANGUAGE"));
    if (connection_ && !language.isEmpty()) connection_->setDateLanguage(language.trimmed().toInt());
}

QString Database::paramValue(const QString& name) const {
    std::lock_guard guard(mutex_);
    for (const QString& line : params_) {
        if (line.contains(QLatin1Char('=')) && lineName(line).compare(name, Qt::CaseInsensitive) == 0) {
            return line.section(QLatin1Char('='), 1);
        }
    }
    return {};
}

void Database::setHandle(Connection::Handle handle) {
    Close();
    if (!handle) return;
    auto connection = Connection::fromHandle(handle);
    std::lock_guard guard(mutex_);
    connection_ = std::move(connection);
    ownsConnection_ = false;
    applyLanguage();
}

Connection::Handle Database::Handle() const {
    std::lock_guard guard(mutex_);
    return connection_ ? connection_->handle() : nullptr;
}

// Opening by itself logs in with the parameter list, runs the engine's initializer (the
// host's routines) and then AfterConnect.
void Database::Open() {
    std::lock_guard guard(mutex_);
    if (Connected()) return;
    connection_.reset();
    QString path = paramValue(QStringLiteral("PATH"));
    if (path.isEmpty()) path = paramValue(QStringLiteral("SERVER NAME"));
    if (path.isEmpty()) {
        throw Exception(QStringLiteral("Database %1: no PATH or SERVER NAME parameter").arg(name_));
    }
    auto connection = Connection::open(path);
    connection->login(paramValue(QStringLiteral("USER NAME")));
    Connection::runInitializer(*connection);
    connection_ = std::move(connection);
    ownsConnection_ = true;
    applyLanguage();
    if (AfterConnect) AfterConnect(*this);
}

// The own connection is closed outside the alias's lock: closing waits for a worker's
// statement, and that worker may be reaching for the alias.
void Database::Close() {
    CloseDataSets();
    std::shared_ptr<Connection> own;
    {
        std::lock_guard guard(mutex_);
        if (ownsConnection_) own = connection_;
        connection_.reset();
        ownsConnection_ = false;
    }
    if (own) own->close();
}

void Database::CloseDataSets() {
    std::vector<Dataset*> open;
    {
        std::lock_guard guard(mutex_);
        open.assign(datasets_.begin(), datasets_.end());
    }
    for (Dataset* dataset : open) dataset->Close();
    std::lock_guard guard(mutex_);
    datasets_.clear();
}

bool Database::Connected() const {
    std::lock_guard guard(mutex_);
    return connection_ && connection_->isOpen();
}

std::shared_ptr<Connection> Database::connection() {
    std::lock_guard guard(mutex_);
    if (!connection_) Open();
    return connection_;
}

Database* Database::find(const QString& databaseName) {
    Aliases& a = aliases();
    std::lock_guard guard(a.mutex);
    const auto it = a.byName.find(aliasKey(databaseName));
    return it == a.byName.end() ? nullptr : it->second;
}

std::shared_ptr<Connection> Database::connectionOf(const QString& databaseName) {
    Database* database = find(databaseName);
    if (!database) throw Exception(QStringLiteral("Unknown database: %1").arg(databaseName));
    return database->connection();
}

void Database::registerDataset(Dataset* dataset) {
    std::lock_guard guard(mutex_);
    datasets_.insert(dataset);
}

void Database::unregisterDataset(Dataset* dataset) {
    std::lock_guard guard(mutex_);
    datasets_.erase(dataset);
}

}  // namespace platform::db

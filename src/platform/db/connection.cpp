#include "platform/db/connection.h"

#include "platform/db/connectionimpl.h"
#include "platform/db/errors.h"
#include "platform/db/handleregistry.h"
#include "platform/db/oraclefunctions.h"
#include "platform/db/pgsession.h"
#include "platform/db/serveraddress.h"
#include "platform/db/sqlfunctions.h"

namespace platform::db {

namespace {

const QString kMemory = QStringLiteral(":memory:");

struct Initializer {
    std::mutex mutex;
    std::function<void(Connection&)> function;
};

// Never destroyed, for connections that outlive the other statics at exit.
Initializer& initializer() {
    static Initializer& i = *new Initializer;
    return i;
}

QString key(const QString& dottedName) { return dottedName.trimmed().toLower(); }

[[noreturn]] void routinesOnServer(const QString& dottedName) {
    throw DatabaseError(QStringLiteral("Host routines run on the server on this engine: ") + dottedName.trimmed());
}

// Several stations (processes) share a database file: WAL lets readers go on while one
// writes, and the busy timeout makes a writer wait for another instead of failing.
void configure(SqliteDb& db, bool inMemory) {
    db.exec(QStringLiteral("PRAGMA busy_timeout=10000"));
    if (!inMemory) db.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // Oracle's LIKE tells letter case apart.
    db.exec(QStringLiteral("PRAGMA case_sensitive_like=ON"));
    db.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
}

void openEmbedded(Connection::Impl& impl) {
    impl.db.open(impl.path);
    configure(impl.db, impl.path == kMemory);
    registerOracleFunctions(impl.db.handle(), &impl.session);
    impl.sequences = std::make_unique<SequenceStore>(impl.path);
    registerSqlFunction(impl.db, QStringLiteral("oracle_nextval"), -1, [state = &impl](const RoutineArgs& args) {
        const QString sequence = args.front().toText();
        const qint64 uses = args.size() > 1 ? args[1].toInteger() : 1;
        if (uses == 1) return Variant(state->sequences->next(sequence));
        Connection::Impl::RowValue& row = state->rowValues[sequence];
        if (row.left == 0) row = {state->sequences->next(sequence), uses};
        --row.left;
        return Variant(row.value);
    });
}

}  // namespace

Connection::Connection(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::shared_ptr<Connection> Connection::open(const QString& path) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    if (isServerAddress(path)) {
        impl->server = std::make_unique<pg::PgSession>(path);
    } else {
        openEmbedded(*impl);
    }
    std::shared_ptr<Connection> connection(new Connection(std::move(impl)));
    connection->impl_->self = connection.get();
    connection->impl_->handle = handles::add(connection);
    connection->impl_->open = true;
    return connection;
}

std::shared_ptr<Connection> Connection::fromHandle(Handle handle) {
    auto connection = handles::find(handle);
    if (!connection || !connection->isOpen()) {
        throw DatabaseError(QStringLiteral("Invalid database handle"));
    }
    return connection;
}

void Connection::setInitializer(std::function<void(Connection&)> function) {
    std::lock_guard guard(initializer().mutex);
    initializer().function = std::move(function);
}

void Connection::runInitializer(Connection& connection) {
    std::function<void(Connection&)> function;
    {
        std::lock_guard guard(initializer().mutex);
        function = initializer().function;
    }
    if (function) function(connection);
}

Connection::~Connection() { close(); }

Connection::Handle Connection::handle() const { return impl_->handle; }

QString Connection::path() const { return impl_->path; }

Engine Connection::engine() const { return impl_->server ? Engine::PostgreSQL : Engine::Embedded; }

bool Connection::isOpen() const { return impl_->open; }

void Connection::close() {
    auto guard = lock();
    if (!impl_->open) return;
    impl_->open = false;
    handles::remove(impl_->handle);
    if (impl_->server) return impl_->server->close();
    // SQLite keeps the file open while any statement of it is left.
    impl_->statements.clear();
    impl_->db.close();
    impl_->sequences->close();
    impl_->depth = 0;
}

void Connection::setServerClockSkew(double days) {
    if (impl_->server && days != 0) {
        throw DatabaseError(QStringLiteral("Unsupported on the server database: a server clock skew"));
    }
    impl_->clockSkew = days;
}

void Connection::setDateLanguage(int language) {
    if (impl_->server) {
        auto guard = lock();
        impl_->checkOpen();
        return impl_->server->setDateLanguage(language);
    }
    // The module's numbering: 1 Portuguese, 2 Spanish, 3 English; others are Portuguese.
    static constexpr oracle::DateLanguage kByNumber[] = {oracle::DateLanguage::Portuguese,
                                                        oracle::DateLanguage::Spanish,
                                                        oracle::DateLanguage::English};
    impl_->session.dateLanguage = language >= 1 && language <= 3 ? kByNumber[language - 1]
                                                                 : oracle::DateLanguage::Portuguese;
}

void Connection::login(const QString& user) {
    auto guard = lock();
    impl_->user = user;
    if (impl_->server) impl_->server->setPackageVariable(QStringLiteral("prelabel.session_user"), Variant(user));
}

QString Connection::user() const {
    std::lock_guard guard(impl_->mutex);
    return impl_->user;
}

void Connection::registerSchema(const QString& schema) {
    auto guard = lock();
    if (impl_->server) return impl_->server->registerSchema(schema);
    impl_->schemas.insert(key(schema));
    impl_->translations.clear();
}

bool Connection::hasSchema(const QString& schema) const {
    std::lock_guard guard(impl_->mutex);
    if (impl_->server) return impl_->open && impl_->server->hasSchema(schema);
    return impl_->schemas.contains(key(schema));
}

void Connection::registerFunction(const QString& dottedName, Routine routine) {
    auto guard = lock();
    impl_->checkOpen();
    if (impl_->server) routinesOnServer(dottedName);
    auto shared = std::make_shared<Routine>(std::move(routine));
    registerSqlFunction(impl_->db, dialect::engineName(dottedName), -1,
                        [this, shared](const RoutineArgs& args) { return (*shared)(*this, args); });
    impl_->functions[key(dottedName)] = shared;
    impl_->translations.clear();
}

void Connection::registerProcedure(const QString& dottedName, Routine routine) {
    auto guard = lock();
    if (impl_->server) routinesOnServer(dottedName);
    impl_->procedures[key(dottedName)] = std::make_shared<Routine>(std::move(routine));
    impl_->translations.clear();
}

bool Connection::hasFunction(const QString& dottedName) const {
    std::lock_guard guard(impl_->mutex);
    if (impl_->server) return impl_->open && impl_->server->hasFunction(dottedName);
    return impl_->functions.contains(key(dottedName));
}

bool Connection::hasProcedure(const QString& dottedName) const {
    std::lock_guard guard(impl_->mutex);
    if (impl_->server) return impl_->open && impl_->server->hasProcedure(dottedName);
    return impl_->procedures.contains(key(dottedName));
}

Variant Connection::packageVariable(const QString& dottedName) const {
    std::lock_guard guard(impl_->mutex);
    if (impl_->server) {
        impl_->checkOpen();
        return impl_->server->packageVariable(dottedName);
    }
    const auto it = impl_->packageVariables.find(key(dottedName));
    return it == impl_->packageVariables.end() ? Variant::null() : it->second;
}

void Connection::setPackageVariable(const QString& dottedName, const Variant& value) {
    auto guard = lock();
    if (impl_->server) {
        impl_->checkOpen();
        return impl_->server->setPackageVariable(dottedName, value);
    }
    impl_->packageVariables[key(dottedName)] = value;
}

void Connection::createSequence(const QString& dottedName, qint64 startWith) {
    auto guard = lock();
    impl_->checkOpen();
    if (impl_->server) return impl_->server->createSequence(dottedName, startWith);
    impl_->sequences->create(dottedName.trimmed(), startWith);
}

bool Connection::hasSequence(const QString& dottedName) const {
    std::lock_guard guard(impl_->mutex);
    impl_->checkOpen();
    if (impl_->server) return impl_->server->hasSequence(dottedName);
    return impl_->sequences->exists(dottedName);
}

qint64 Connection::nextValue(const QString& dottedName) {
    auto guard = lock();
    impl_->checkOpen();
    if (impl_->server) return impl_->server->nextValue(dottedName);
    return impl_->sequences->next(dottedName);
}

std::unique_lock<std::recursive_mutex> Connection::lock() {
    return std::unique_lock<std::recursive_mutex>(impl_->mutex);
}

void Connection::Impl::checkOpen() const {
    if (!open) throw DatabaseError(QStringLiteral("ORA-03114: not connected to ORACLE"));
}

}  // namespace platform::db

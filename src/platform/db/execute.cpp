/*
 * Runs Oracle statement texts on the open connection. With a server session the text and its
 * parameters are handed over as they are; otherwise execute() translates the text, builds the
 * bound values and then branches on the statement kind. Queries and DML go through a prepared
 * statement leased from a cache, while blocks, roles, sequences, transactions and session options
 * have their own handlers. Both entry points take the connection's lock before they check that it
 * is open, and the helpers here take none themselves, so they rely on the caller holding it.
 */
#include <sqlite3.h>

#include <QDateTime>

#include "platform/db/bindvalues.h"
#include "platform/db/connectionimpl.h"
#include "platform/db/errors.h"
#include "platform/db/pgsession.h"
#include "platform/db/resultreader.h"
#include "platform/db/sessionoptions.h"
#include "platform/db/sqlitestatement.h"

namespace platform::db {

namespace {

using dialect::StatementKind;

// Must be spelled exactly as the translator writes the hidden names, because bindings() compares
// them as text.
const QString kSysdate = QStringLiteral("__SYSDATE");
const QString kUser = QStringLiteral("__USER");
const QString kSetRole = QStringLiteral("sys.set_role");
// Statement texts built with values inside would grow the cache without end.
constexpr size_t kTranslationCacheLimit = 1000;

// SYSDATE: the server's time to the whole second, one value for the whole statement.
SqlValue sysdate(double skewDays) {
    // The skew is a fraction of a day: 0.5 adds 43,200,000 ms, so 08:00 is reported as 20:00.
    const QDateTime now = QDateTime::currentDateTime().addMSecs(static_cast<qint64>(skewDays * 86400000.0));
    const QTime t = now.time();
    // Rebuilding the time from its parts drops the milliseconds: 10:15:30.900 becomes 10:15:30.
    const QDateTime second(now.date(), QTime(t.hour(), t.minute(), t.second()));
    return toSqlValue(Variant(DateTime::fromLocal(second)));
}

}  // namespace

// The cache key is the exact text, so a difference in blanks or case is translated again. A text
// that fails to translate throws before the insert and is never cached.
Connection::Impl::TranslationPtr Connection::Impl::translate(const QString& sql) {
    if (const TranslationPtr* found = translations.find(sql)) return *found;
    const dialect::Catalog catalog{
        [this](const QString& dotted) { return functions.contains(dotted.trimmed().toLower()); },
        [this](const QString& schema) { return schemas.contains(schema.trimmed().toLower()); },
        [this](const QString& dotted) { return procedures.contains(dotted.trimmed().toLower()); },
        [this](const QString& engineSql) { return db.declaredTypes(engineSql); },
    };
    auto translation = std::make_shared<const dialect::Translation>(dialect::translate(sql, catalog));
    // The whole cache is dropped at the limit instead of single entries; a caller still holding a
    // translation keeps it alive through its shared pointer.
    if (translations.size() >= kTranslationCacheLimit) translations.clear();
    translations.insert(sql, translation);
    return translation;
}

// Value i belongs to the text's parameter ?<i+1>, so the order of t.parameters must be kept; a
// name used twice in the statement has one slot.
std::vector<SqlValue> Connection::Impl::bindings(const dialect::Translation& t,
                                                 const std::vector<BindValue>& params) const {
    std::vector<SqlValue> values;
    values.reserve(static_cast<size_t>(t.parameters.size()));
    for (const QString& name : t.parameters) {
        if (name == kSysdate) {
            values.push_back(sysdate(clockSkew.load()));
        } else if (name == kUser) {
            values.push_back(toSqlValue(Variant(user), ftString));
        } else if (const BindValue* p = findBindValue(params, name)) {
            values.push_back(toSqlValue(p->value, p->type));
        } else {
            throw DatabaseError(QStringLiteral("ORA-01008: not all variables bound"));
        }
    }
    return values;
}

ResultSet Connection::Impl::runStatement(const dialect::Translation& t, const std::vector<SqlValue>& values) {
    const QString& sql = t.sql;
    const auto lease = statements.take(sql);
    SqliteStatement& statement = lease.statement();
    statement.bindNumbered(values);
    rowValues.clear();
    if (statement.columnCount() > 0) return readRows(statement, t.quotedIdentifiers, t.columnTypes, lease.columns());
    statement.run();
    ResultSet result;
    // SQLite keeps the count of the last INSERT, UPDATE or DELETE, so after other statements it
    // would report an older change.
    if (t.kind == StatementKind::Dml) result.rowsAffected = sqlite3_changes64(db.handle());
    return result;
}

RoutineArgs Connection::Impl::evaluate(const QString& sql, const std::vector<SqlValue>& values) {
    RoutineArgs args;
    // A block's call without arguments has an empty text, which gives an empty argument list and
    // prepares nothing.
    if (sql.trimmed().isEmpty()) return args;
    const auto lease = statements.take(sql);
    SqliteStatement& statement = lease.statement();
    statement.bindNumbered(values);
    rowValues.clear();
    if (statement.step()) {
        for (int i = 0; i < statement.columnCount(); ++i) {
            // Converted while the row is current, since SQLite's column values do not outlive it.
            args.push_back(fromSqlite(sqlite3_column_value(statement.handle(), i)));
        }
    }
    statement.run();
    return args;
}

// Procedures are searched first, so one hides a function of the same name.
std::shared_ptr<Routine> Connection::Impl::findRoutine(const QString& dottedName) const {
    const QString k = dottedName.trimmed().toLower();
    if (const auto it = procedures.find(k); it != procedures.end()) return it->second;
    if (const auto it = functions.find(k); it != functions.end()) return it->second;
    return nullptr;
}

Variant Connection::Impl::call(const QString& dottedName, const RoutineArgs& args) {
    const auto routine = findRoutine(dottedName);
    if (!routine) {
        throw DatabaseError(QStringLiteral("PLS-00201: identifier '%1' must be declared")
                                .arg(dottedName.trimmed().toUpper()));
    }
    return (*routine)(*self, args);
}

// The role's password never appears in an error text.
void Connection::Impl::setRole(const dialect::Translation& t) {
    const auto routine = findRoutine(kSetRole);
    if (!routine) {
        throw DatabaseError(QStringLiteral("ORA-01919: role '%1' does not exist").arg(t.role.toUpper()));
    }
    try {
        (*routine)(*self, {Variant(t.role), Variant(t.password)});
    } catch (const Exception& e) {
        // Every text contains the empty one, hence the separate test; rethrowing keeps the
        // original exception's type.
        if (t.password.isEmpty() || !e.message().contains(t.password)) throw;
        throw DatabaseError(withoutPassword(e.message(), t.password));
    }
}

void Connection::Impl::alterSession(const dialect::Translation& t) {
    db.exec(QStringLiteral("PRAGMA synchronous=") + (commitWaits(t) ? QStringLiteral("FULL") : QStringLiteral("NORMAL")));
}

ResultSet Connection::execute(const QString& sql, const std::vector<BindValue>& params) {
    auto guard = lock();
    impl_->checkOpen();
    if (impl_->server) return impl_->server->execute(sql, params, impl_->user);
    const auto t = impl_->translate(sql);
    const std::vector<SqlValue> values = impl_->bindings(*t, params);
    switch (t->kind) {
    case StatementKind::Select:
    case StatementKind::Dml: return impl_->runStatement(*t, values);
    case StatementKind::Ddl: {
        // The lease ends when runStatement() returns, so no statement is in use here when the
        // cache is cleared. A failing DDL throws first and leaves both caches as they were.
        ResultSet result = impl_->runStatement(*t, values);
        // SQLite would compile the cached statements again; those on dropped tables go now,
        // and so do the column types translations learnt from the old tables.
        impl_->statements.clear();
        impl_->translations.clear();
        return result;
    }
    case StatementKind::Block: impl_->runBlock(*t, values); break;
    case StatementKind::SetRole: impl_->setRole(*t); break;
    case StatementKind::CreateSequence: createSequence(t->sequence, t->startWith); break;
    case StatementKind::Transaction: impl_->endTransaction(*t); break;
    case StatementKind::AlterSession: impl_->alterSession(*t); break;
    }
    return {};
}

void Connection::executeServerScript(const QString& script) {
    auto guard = lock();
    impl_->checkOpen();
    if (!impl_->server) throw DatabaseError(QStringLiteral("Server scripts run on the server engine only"));
    impl_->server->executeScript(script);
}

}  // namespace platform::db

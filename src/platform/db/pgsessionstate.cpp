// The server session's named things: sequences, package variables, the catalog of
// schemas and routines, roles and session options.

#include <utility>

#include "platform/db/pgerrors.h"
#include "platform/db/pgsession.h"
#include "platform/db/pgvalues.h"
#include "platform/db/sessionoptions.h"

namespace platform::db::pg {

namespace {

constexpr const char* kServerStateNames = "prelabel.package_variables";

QString key(const QString& dottedName) { return dottedName.trimmed().toLower(); }

// A dotted Oracle name as a server identifier: each part quoted, in lower case.
QString identifier(const QString& dottedName) {
    QStringList parts = key(dottedName).split(QLatin1Char('.'));
    for (QString& part : parts) part = QLatin1Char('"') + part.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return parts.join(QLatin1Char('.'));
}

// The Oracle name of a server function: "schema.package__routine" is
// schema.package.routine.
QString oracleName(const QString& schema, const QString& function) {
    return schema + QLatin1Char('.') + QString(function).replace(QStringLiteral("__"), QStringLiteral("."));
}

QString settingText(const Variant& value) {
    switch (value.kind()) {
    case Variant::Kind::Integer: return QString::number(value.toInteger());
    case Variant::Kind::Float: return QString::number(value.toNumber(), 'g', QLocale::FloatingPointShortest);
    case Variant::Kind::DateTime: return QString::fromLatin1(timestampText(value.toDateTime()));
    default: return value.toText();
    }
}

QString text(const PGresult* result, int row, int column) {
    return QString::fromUtf8(PQgetvalue(result, row, column), PQgetlength(result, row, column));
}

}  // namespace

void PgSession::createSequence(const QString& dottedName, qint64 startWith) {
    guarded([&] {
        return atomically([&] {
            conn_->exec(QStringLiteral("CREATE SEQUENCE %1 START WITH %2").arg(identifier(dottedName)).arg(startWith));
            return ResultSet{};
        });
    });
}

bool PgSession::hasSequence(const QString& dottedName) {
    return guarded([&] {
        const Result r = query(QStringLiteral("SELECT 1 FROM pg_catalog.pg_class WHERE oid = to_regclass($1) AND relkind = 'S'"),
                               {identifier(dottedName)});
        return PQntuples(r.get()) == 1;
    });
}

// A value once handed out is never handed out again: nextval is outside any
// transaction's rollback, and no two sessions get the same value.
qint64 PgSession::nextValue(const QString& dottedName) {
    return guarded([&] {
        try {
            const ResultSet r = atomically([&] {
                const Result result = query(QStringLiteral("SELECT nextval($1::regclass)"), {identifier(dottedName)});
                return ResultSet{{}, {{Variant(QByteArray(PQgetvalue(result.get(), 0, 0)).toLongLong())}}, 0};
            });
            return r.rows.front().front().toInteger();
        } catch (const ServerError& e) {
            if (e.state != "42P01") throw;
            throw ServerError(QStringLiteral("ORA-02289: sequence does not exist"), e.state, false);
        }
    });
}

Variant PgSession::packageVariable(const QString& dottedName) {
    return guarded([&] {
        const Result r = query(QStringLiteral("SELECT current_setting($1, true)"), {key(dottedName)});
        return PQgetisnull(r.get(), 0, 0) ? Variant::null() : settingValue(text(r.get(), 0, 0));
    });
}

void PgSession::setPackageVariable(const QString& dottedName, const Variant& value) {
    const QString name = key(dottedName);
    const QString setting = value.isEmpty() ? QString() : settingText(value);
    guarded([&] { return query(QStringLiteral("SELECT set_config($1, coalesce($2, ''), false)"), {name, setting}); });
    if (setting.isEmpty()) {
        settings_.erase(name);
    } else {
        settings_[name] = setting;
    }
}

// Server functions keep package state in settings too, and list their names in
// "prelabel.package_variables"; after a block (the only place a procedure runs) the
// session reads them back, so that a new session after a lost connection gets them.
void PgSession::takeOverServerState() {
    const Result r = query(QStringLiteral(
        "SELECT n, current_setting(n, true) FROM unnest(array_append(string_to_array("
        "nullif(current_setting($1, true), ''), ','), $1)) n"), {QString::fromLatin1(kServerStateNames)});
    for (int row = 0; row < PQntuples(r.get()); ++row) {
        const QString name = text(r.get(), row, 0);
        if (PQgetisnull(r.get(), row, 1) || PQgetlength(r.get(), row, 1) == 0) {
            settings_.erase(name);
        } else {
            settings_[name] = text(r.get(), row, 1);
        }
    }
}

void PgSession::setDateLanguage(int language) {
    dateLanguage_ = language >= 1 && language <= 3 ? language : 1;
    guarded([&] {
        return query(QStringLiteral("SELECT set_config('prelabel.date_language', $1, false)"), {QString::number(dateLanguage_)});
    });
}

void PgSession::registerSchema(const QString& schema) {
    registeredSchemas_.insert(key(schema));
    translations_.clear();
}

bool PgSession::hasSchema(const QString& schema) {
    return registeredSchemas_.contains(key(schema)) || catalog().schemas.contains(key(schema));
}

bool PgSession::hasFunction(const QString& dottedName) { return catalog().functions.contains(key(dottedName)); }

bool PgSession::hasProcedure(const QString& dottedName) { return catalog().procedures.contains(key(dottedName)); }

// Read once and again after DDL or on a new session; a function returning void is a
// procedure.
const PgSession::Catalog& PgSession::catalog() {
    if (catalog_.loaded) return catalog_;
    guarded([&] {
        Catalog loaded;
        const Result schemas = conn_->exec(QStringLiteral("SELECT nspname FROM pg_catalog.pg_namespace"));
        for (int i = 0; i < PQntuples(schemas.get()); ++i) loaded.schemas.insert(text(schemas.get(), i, 0));
        const Result relations = conn_->exec(QStringLiteral(
            "SELECT n.nspname || '.' || c.relname FROM pg_catalog.pg_class c "
            "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S') AND n.nspname NOT IN ('pg_catalog', 'information_schema')"));
        for (int i = 0; i < PQntuples(relations.get()); ++i) loaded.relations.insert(text(relations.get(), i, 0));
        const Result routines = conn_->exec(QStringLiteral(
            "SELECT n.nspname, p.proname, p.prorettype = 'pg_catalog.void'::pg_catalog.regtype "
            "FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace "
            "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema')"));
        for (int i = 0; i < PQntuples(routines.get()); ++i) {
            const QString name = oracleName(text(routines.get(), i, 0), text(routines.get(), i, 1));
            (text(routines.get(), i, 2) == QLatin1String("t") ? loaded.procedures : loaded.functions).insert(name);
        }
        loaded.loaded = true;
        catalog_ = std::move(loaded);
        return 0;
    });
    return catalog_;
}

void PgSession::forgetCatalog() { catalog_ = {}; }

// Another session may have created a routine since the catalog was read: a name that
// may be one and is not known has the catalog read again, at most once per translation.
// A name still unknown then reads it no more until DDL or a new session.
bool PgSession::translationKnows(QSet<QString> Catalog::*routines, const QString& dotted) {
    const QString name = key(dotted);
    if ((catalog().*routines).contains(name)) return true;
    if (!mayReloadCatalog_ || catalog_.unknown.contains(name) || !mayBeRoutine(name)) return false;
    mayReloadCatalog_ = false;
    const Catalog before = std::exchange(catalog_, {});
    catalog();
    catalog_.unknown = before.unknown;
    // Translations kept from before may have taken a new routine's name for something else.
    if (catalog_.functions != before.functions || catalog_.procedures != before.procedures) translations_.clear();
    if ((catalog_.*routines).contains(name)) return true;
    catalog_.unknown.insert(name);
    return false;
}

// A routine is "schema.function" or "schema.package.routine"; a column of a table
// alias ("l.descricao") or of a table ("schema.table.column") is none.
bool PgSession::mayBeRoutine(const QString& name) {
    const QStringList parts = name.split(QLatin1Char('.'));
    if (parts.size() < 2 || parts.size() > 3 || !hasSchema(parts[0])) return false;
    return !catalog_.relations.contains(parts[0] + QLatin1Char('.') + parts[1]);
}

// The host's roles are granted by its function sys.set_role(role, password); the
// password never appears in an error text.
void PgSession::setRole(const dialect::Translation& t) {
    try {
        atomically([&] {
            query(QStringLiteral("SELECT sys.set_role($1, $2)"), {t.role, t.password});
            return ResultSet{};
        });
    } catch (const ServerError& e) {
        if (e.state == "42883" || e.state == "3F000") {
            throw ServerError(QStringLiteral("ORA-01919: role '%1' does not exist").arg(t.role.toUpper()), e.state, false);
        }
        if (t.password.isEmpty() || !e.message().contains(t.password)) throw;
        throw ServerError(withoutPassword(e.message(), t.password), e.state, false);
    }
}

void PgSession::alterSession(const dialect::Translation& t) {
    conn_->exec(QStringLiteral("SET synchronous_commit = ") + (commitWaits(t) ? QStringLiteral("on") : QStringLiteral("off")));
}

}  // namespace platform::db::pg

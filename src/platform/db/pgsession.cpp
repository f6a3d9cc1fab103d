#include "platform/db/pgsession.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include "platform/db/bindvalues.h"
#include "platform/db/pgerrors.h"
#include "platform/db/pgresult.h"
#include "platform/db/pgdialect.h"
#include "platform/db/pgvalues.h"

namespace platform::db::pg {

namespace {

using dialect::StatementKind;

const QString kUser = QStringLiteral("__USER");
// Statement texts built with values inside would grow these without end.
constexpr size_t kTranslationCacheLimit = 1000;
constexpr qsizetype kPreparedLimit = 1000;

// orafce's functions first; dates read day first and written by TO_CHAR without a
// model as the module writes them.
const QString kSetUp = QStringLiteral(
    "SET search_path = \"$user\", oracle, pg_catalog, public; SET DateStyle = 'ISO, DMY'; "
    "SET extra_float_digits = 3; SET orafce.nls_date_format = 'DD/MM/YYYY'");

// The prepared statement's key: its text and its parameters' types.
QByteArray preparedKey(const QString& sql, const std::vector<Oid>& types) {
    QByteArray key = sql.toUtf8();
    key.append('\0');
    key.append(reinterpret_cast<const char*>(types.data()), static_cast<qsizetype>(types.size() * sizeof(Oid)));
    return key;
}

// The server could not choose a type for a parameter that travels without one.
bool leavesTypeOpen(const ServerError& e) {
    return e.state == kIndeterminateType ||
           (e.state == kAmbiguousFunction && e.message().contains(QStringLiteral("unknown")));
}

// What the server's typing refuses where Oracle converts: a parameter that would need two
// types, a text where a number or date is needed, a number plus a date whose type the
// statement does not show, a difference of dates that is not a number. Raised as
// "Unsupported on the server database: ..."; other errors pass.
void refuseUntyped(const ServerError& e) {
    static const QRegularExpression kNumberPlusDate(QStringLiteral(
        "operator does not exist: (numeric|integer|bigint|smallint|double precision|real) \\+ "
        "(timestamp|date|oracle\\.date)"));
    static const QRegularExpression kText(
        QStringLiteral("function \\w+\\(.*\\btext\\b.*\\) does not exist|operator does not exist: .*\\btext\\b"));
    static const QRegularExpression kInterval(QStringLiteral("operator does not exist: .*\\binterval\\b"));
    const auto refuse = [&e](const char* what) {
        throw DatabaseError(QStringLiteral("Unsupported on the server database: %1 (%2)")
                                .arg(QString::fromLatin1(what), e.message()));
    };
    if (e.state == kInconsistentTypes) refuse("a parameter used as values of different types");
    if (leavesTypeOpen(e)) refuse("a value whose type the statement does not tell");
    if (e.state != kUndefinedFunction) return;
    if (kNumberPlusDate.match(e.message()).hasMatch())
        refuse("a number plus a date whose type the statement does not tell; write the date first");
    if (kText.match(e.message()).hasMatch()) refuse("a text value where the statement needs another type");
    // A date minus a date the statement does not show as one (a parameter) is an interval.
    if (kInterval.match(e.message()).hasMatch()) refuse("a difference of two dates");
}

// Said before the operator's session has chosen a language, so in the machine's.
QString orafceMissing() {
    static const std::map<QLocale::Language, const char*> kTexts = {
        {QLocale::Spanish,
         "La base de datos del servidor no tiene la extensión orafce, que este módulo necesita. "
         "Pida al administrador de la base de datos que ejecute en ella: CREATE EXTENSION orafce;"},
        {QLocale::English,
         "The server's database does not have the orafce extension, which this module needs. "
         "Ask the database administrator to run in it: CREATE EXTENSION orafce;"},
    };
    const auto found = kTexts.find(QLocale::system().language());
    return QString::fromUtf8(found != kTexts.end()
                                 ? found->second
                                 : "O banco de dados do servidor não tem a extensão orafce, de que este módulo precisa. "
                                   "Peça ao administrador do banco de dados que execute nele: CREATE EXTENSION orafce;");
}

}  // namespace

PgSession::PgSession(const QString& uri) : conn_(std::make_unique<PgConnection>(uri)) {
    // Without it every Oracle function fails later as a missing schema "oracle".
    if (PQntuples(conn_->exec(QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'orafce'")).get()) == 0) {
        throw DatabaseError(orafceMissing());
    }
    setUp();
}

void PgSession::setUp() {
    conn_->exec(kSetUp);
    query(QStringLiteral("SELECT set_config('orafce.timezone', $1, false), set_config('prelabel.date_language', $2, false)"),
          {QString::fromUtf8(QTimeZone::systemTimeZoneId()), QString::number(dateLanguage_)});
    for (const auto& [name, text] : settings_) {
        query(QStringLiteral("SELECT set_config($1, $2, false)"), {name, text});
    }
}

void PgSession::ensureConnected() {
    if (lostLevels_ > 0) raiseLost();
    if (!conn_ || !conn_->broken()) return;
    if (depth_ > 0) {
        lostLevels_ += depth_;
        depth_ = 0;
        raiseLost();
    }
    conn_->reset();
    prepared_.clear();
    // Routines may have come or gone while the session was away.
    forgetCatalog();
    translations_.clear();
    setUp();
}

void PgSession::failed(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ServerError& e) {
        if (!e.connectionLost) return;
        prepared_.clear();
        lostLevels_ += depth_;
        depth_ = 0;
    } catch (...) {
    }
}

void PgSession::raiseLost() const {
    throw ServerError(QStringLiteral("ORA-03113: end-of-file on communication channel\n"
                                     "The connection to the database server was lost and the transaction with it."),
                      {}, true);
}

void PgSession::close() {
    conn_.reset();
    prepared_.clear();
    depth_ = 0;
    lostLevels_ = 0;
}

PgSession::TranslationPtr PgSession::translate(const QString& sql) {
    if (const auto it = translations_.find(sql); it != translations_.end()) return it->second;
    const dialect::Catalog names{
        [this](const QString& dotted) { return translationKnows(&Catalog::functions, dotted); },
        [this](const QString& schema) { return hasSchema(schema); },
        [this](const QString& dotted) { return translationKnows(&Catalog::procedures, dotted); },
        [this](const QString& serverSql) { return declaredTypes(serverSql); },
    };
    // A catalog first read by this translation is fresh already.
    mayReloadCatalog_ = catalog_.loaded;
    auto translation = std::make_shared<const dialect::Translation>(dialect::pg::translate(sql, names));
    if (translations_.size() >= kTranslationCacheLimit) translations_.clear();
    translations_.emplace(sql, translation);
    return translation;
}

Params PgSession::bindings(const dialect::Translation& t, const std::vector<BindValue>& params,
                           const QString& user) const {
    Params values;
    for (const QString& name : t.parameters) {
        if (name == kUser) {
            appendParam(values, Variant(user), ftString);
        } else if (const BindValue* p = findBindValue(params, name)) {
            appendParam(values, p->value, p->type);
        } else {
            throw DatabaseError(QStringLiteral("ORA-01008: not all variables bound"));
        }
    }
    return values;
}

// Described without running: a statement that does not compile has none. A failed
// prepare would end the transaction around it, hence its own savepoint.
QStringList PgSession::declaredTypes(const QString& sql) {
    QStringList types;
    if (depth_ > 0) conn_->exec(QStringLiteral("SAVEPOINT describe"));
    try {
        conn_->prepare({}, sql, {});
        const Result described = conn_->describePrepared({});
        for (int c = 0; c < PQnfields(described.get()); ++c) types << types_.columnType(*conn_, described.get(), c);
    } catch (const ServerError& e) {
        if (e.connectionLost) throw;
        if (depth_ > 0) conn_->exec(QStringLiteral("ROLLBACK TO SAVEPOINT describe"));
    }
    if (depth_ > 0) conn_->exec(QStringLiteral("RELEASE SAVEPOINT describe"));
    return types;
}

Result PgSession::query(const QString& sql, const std::vector<QString>& texts) {
    Params params;
    for (const QString& text : texts) appendParam(params, Variant(text), ftString);
    return conn_->execParams(sql, params);
}

ResultSet PgSession::execute(const QString& sql, const std::vector<BindValue>& params, const QString& user) {
    return guarded([&] {
        const auto t = translate(sql);
        const Params values = bindings(*t, params, user);
        switch (t->kind) {
        case StatementKind::Select:
        case StatementKind::Dml: return run(*t, values);
        case StatementKind::Ddl: {
            ResultSet result = run(*t, values);
            // Tables, functions and schemas may have changed under the statements
            // prepared and the names known.
            forgetPrepared();
            translations_.clear();
            forgetCatalog();
            return result;
        }
        case StatementKind::Block: runBlock(*t, values); break;
        case StatementKind::SetRole: setRole(*t); break;
        case StatementKind::CreateSequence: createSequence(t->sequence, t->startWith); break;
        case StatementKind::Transaction: endTransaction(*t); break;
        case StatementKind::AlterSession: alterSession(*t); break;
        }
        return ResultSet{};
    });
}

void PgSession::executeScript(const QString& script) {
    guarded([&] {
        atomically([&] {
            conn_->exec(script);
            return ResultSet{};
        });
        forgetPrepared();
        translations_.clear();
        forgetCatalog();
    });
}

// A table changed under the prepared statement (another session's DDL): the failed run
// changed nothing, so the statement is prepared again and runs once more.
ResultSet PgSession::run(const dialect::Translation& t, const Params& values) {
    try {
        return runOnce(t, values);
    } catch (const ServerError& e) {
        if (!e.planChanged) throw;
    }
    forgetPrepared(t.sql, values);
    return runOnce(t, values);
}

ResultSet PgSession::runOnce(const dialect::Translation& t, const Params& values) {
    return atomically([&] {
        Prepared& statement = prepared(t.sql, values);
        const Result result = conn_->execPrepared(statement.name, values);
        return readResult(result.get(), t, types_, *conn_, statement.columns);
    });
}

// A statement that leaves a text parameter's type open ("$1 IS NULL", a parameter a
// block's step does not use, a function of several overloads) takes it as text: a
// string value is a text. What the server still cannot type is refused in clear words.
// A failed prepare would end the transaction around it, hence its own savepoint.
PgSession::Prepared& PgSession::prepared(const QString& sql, const Params& values) {
    const QByteArray key = preparedKey(sql, values.types);
    if (const auto it = prepared_.find(key); it != prepared_.end()) return it.value();
    if (prepared_.size() >= kPreparedLimit) forgetPrepared();
    const QByteArray name = "prelabel_" + QByteArray::number(++statementNumber_);
    if (depth_ > 0) conn_->exec(QStringLiteral("SAVEPOINT prepare"));
    try {
        try {
            conn_->prepare(name, sql, values.types);
        } catch (const ServerError& e) {
            if (!leavesTypeOpen(e)) throw;
            if (depth_ > 0) conn_->exec(QStringLiteral("ROLLBACK TO SAVEPOINT prepare"));
            std::vector<Oid> types = values.types;
            for (Oid& type : types) {
                if (type == 0) type = kTextOid;
            }
            conn_->prepare(name, sql, types);
        }
    } catch (const ServerError& e) {
        refuseUntyped(e);
        throw;
    }
    if (depth_ > 0) conn_->exec(QStringLiteral("RELEASE SAVEPOINT prepare"));
    return prepared_.insert(key, Prepared{name, {}}).value();
}

Result PgSession::runPrepared(const QString& sql, const Params& values) {
    return conn_->execPrepared(prepared(sql, values).name, values);
}

void PgSession::forgetPrepared() {
    if (prepared_.isEmpty()) return;
    conn_->exec(QStringLiteral("DEALLOCATE ALL"));
    prepared_.clear();
}

void PgSession::forgetPrepared(const QString& sql, const Params& values) {
    const auto it = prepared_.find(preparedKey(sql, values.types));
    if (it == prepared_.end()) return;
    conn_->exec(QStringLiteral("DEALLOCATE ") + QString::fromLatin1(it->name));
    prepared_.erase(it);
}

}  // namespace platform::db::pg

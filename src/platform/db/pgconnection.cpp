/*
 * Runs statements over one libpq session and returns an owned result or throws. The constructor
 * opens the session or throws after closing the handle. Executing, preparing and describing all
 * pass their PGresult through check(), which hands failures to raise(); reset() has no result and
 * gives raise() the connection alone.
 */
#include "platform/db/pgconnection.h"

#include "platform/db/pgaddress.h"
#include "platform/db/pgerrors.h"

namespace platform::db::pg {

namespace {

struct Arguments {
    std::vector<const char*> values;
    std::vector<int> lengths;
};

// The pointers borrow the bytes of `params`, which must stay alive and unchanged until libpq
// returns. A Null becomes a null pointer, while an empty text still points at an empty string, so
// the server can tell them apart.
Arguments arguments(const Params& params) {
    Arguments a;
    a.values.reserve(params.texts.size());
    a.lengths.reserve(params.texts.size());
    for (size_t i = 0; i < params.texts.size(); ++i) {
        a.values.push_back(params.nulls[i] ? nullptr : params.texts[i].constData());
        a.lengths.push_back(static_cast<int>(params.texts[i].size()));
    }
    return a;
}

}  // namespace

PgConnection::PgConnection(const QString& uri) {
    const ConnectionParameters parameters(uri);
    conn_ = PQconnectdbParams(parameters.keywords(), parameters.values(), 0);
    if (PQstatus(conn_) == CONNECTION_OK) {
        // The server's notices (a DROP … IF EXISTS of nothing) have no reader here.
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
        return;
    }
    // The error text belongs to the connection, so it is copied before PQfinish. The handle is
    // closed here because a constructor that throws never reaches the destructor.
    const QString message = parameters.withoutSecrets(QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
    PQfinish(conn_);
    conn_ = nullptr;
    throw DatabaseError(QStringLiteral("ORA-12541: cannot connect to the database server: ") + message);
}

PgConnection::~PgConnection() {
    if (conn_) PQfinish(conn_);
}

bool PgConnection::broken() const { return PQstatus(conn_) == CONNECTION_BAD; }

void PgConnection::reset() {
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK) raise(conn_, nullptr);
}

Result PgConnection::check(PGresult* result) {
    // Taken into ownership first, so that the throw from raise() still frees the result.
    Result owned(result);
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return owned;
    raise(conn_, result);
}

Result PgConnection::exec(const QString& sql) { return check(PQexec(conn_, sql.toUtf8().constData())); }

Result PgConnection::execParams(const QString& sql, const Params& params) {
    const Arguments a = arguments(params);
    // The count comes from the texts, so `types` needs at least as many entries; the null format
    // list sends every value as text.
    return check(PQexecParams(conn_, sql.toUtf8().constData(), static_cast<int>(a.values.size()),
                              params.types.data(), a.values.data(), a.lengths.data(), nullptr, 0));
}

void PgConnection::prepare(const QByteArray& name, const QString& sql, const std::vector<Oid>& types) {
    check(PQprepare(conn_, name.constData(), sql.toUtf8().constData(), static_cast<int>(types.size()),
                    types.data()));
}

Result PgConnection::execPrepared(const QByteArray& name, const Params& params) {
    const Arguments a = arguments(params);
    return check(PQexecPrepared(conn_, name.constData(), static_cast<int>(a.values.size()), a.values.data(),
                                a.lengths.data(), nullptr, 0));
}

Result PgConnection::describePrepared(const QByteArray& name) {
    return check(PQdescribePrepared(conn_, name.constData()));
}

}  // namespace platform::db::pg

#pragma once

// Internal to platform/db: one libpq connection to a PostgreSQL server.

#include <libpq-fe.h>

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace platform::db::pg {

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Parameter values as libpq takes them: text, or Null, with a type OID each (0: the
// server infers the type).
struct Params {
    std::vector<Oid> types;
    std::vector<QByteArray> texts;
    std::vector<bool> nulls;
};

// Owns a PGconn. Every call raises a DatabaseError with an Oracle-like text on failure.
class PgConnection {
public:
    // Raises when the server cannot be reached; the text never shows the password.
    explicit PgConnection(const QString& uri);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Whether the link to the server is gone (the server ended the session, the
    // network failed).
    bool broken() const;
    // Opens the session again on the same address; prepared statements are gone.
    void reset();

    // A text without parameters, one or more statements.
    Result exec(const QString& sql);
    Result execParams(const QString& sql, const Params& params);
    void prepare(const QByteArray& name, const QString& sql, const std::vector<Oid>& types);
    Result execPrepared(const QByteArray& name, const Params& params);
    // The parameter and result column types of a prepared statement.
    Result describePrepared(const QByteArray& name);

private:
    Result check(PGresult* result);

    PGconn* conn_ = nullptr;
};

}  // namespace platform::db::pg

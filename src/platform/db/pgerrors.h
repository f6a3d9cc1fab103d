#pragma once

// Internal to platform/db: server errors in Oracle's words.

#include <libpq-fe.h>

#include <QByteArray>

#include "platform/db/errors.h"

namespace platform::db::pg {

// The storage faults among the server's SQLSTATEs: disk full, a read-only transaction or
// server, a lock not granted.
StorageFault storageFaultOf(const QByteArray& state);

// A server error as callers see it; the engine also decides on the SQLSTATE.
class ServerError : public DatabaseError {
public:
    ServerError(QString message, QByteArray state, bool connectionLost, bool planChanged = false)
        : DatabaseError(std::move(message), storageFaultOf(state)),
          state(std::move(state)),
          connectionLost(connectionLost),
          planChanged(planChanged) {}
    QByteArray state;
    bool connectionLost;
    // A prepared statement's result columns changed under it (another session altered a
    // table it reads); it ran nothing and runs when prepared again.
    bool planChanged;
};

// SQLSTATEs of a statement whose parameter's type the server could not tell, that would
// need a parameter in two types, that names a function or operator of no such argument
// types, or of several that fit.
inline constexpr char kIndeterminateType[] = "42P18";
inline constexpr char kInconsistentTypes[] = "42P08";
inline constexpr char kUndefinedFunction[] = "42883";
inline constexpr char kAmbiguousFunction[] = "42725";

// Raises the error of `result` (or of the connection when there is no result): Oracle's
// text where Oracle has a code for it, an error a server function raised as it raised
// it, else the server's message. A broken connection gives ORA-03113.
[[noreturn]] void raise(PGconn* conn, const PGresult* result);

}  // namespace platform::db::pg

#pragma once

// Internal to platform/db: a server result as a ResultSet.

#include <QSet>
#include <QString>

#include "platform/db/connection.h"
#include "platform/db/pgconnection.h"
#include "platform/db/pgtypes.h"

namespace platform::db::pg {

// Every row of `result`. Column names are upper case unless the statement quoted them;
// field types are those the embedded engine gives the same Oracle declared type, texts
// without a length sized by their longest value.
ResultSet readResult(const PGresult* result, const QSet<QString>& quotedIdentifiers, ServerTypes& types,
                     PgConnection& connection);

}  // namespace platform::db::pg

#pragma once

#include <QString>

namespace platform::db {

// Whether `address` names a PostgreSQL server ("postgresql://" or "postgres://", the scheme
// in any letter case) rather than a database file. A server address is never a path.
bool isServerAddress(const QString& address);

}  // namespace platform::db

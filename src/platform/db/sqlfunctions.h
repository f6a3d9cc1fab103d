#pragma once

// Internal to platform/db: C++ callables as SQL functions of a connection.

#include <QString>
#include <functional>

#include "platform/db/connection.h"

namespace platform::db {

class SqliteDb;

using SqlFunction = std::function<Variant(const RoutineArgs& args)>;

// Registers (or replaces) the function `name` taking `argumentCount` arguments (-1: any
// number). An exception thrown by the function fails the statement and is raised again,
// unchanged, by the statement that called it.
void registerSqlFunction(SqliteDb& db, const QString& name, int argumentCount, SqlFunction function);

}  // namespace platform::db

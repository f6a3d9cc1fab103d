#pragma once

#include <QStringList>
#include <vector>

#include "platform/core/variant.h"
#include "platform/db/connection.h"

namespace platform::db {

enum class UpdateKind { Modify, Insert, Delete };

// The statements that write a query's cached rows back. Parameters are named after the
// query's columns (the row's values) or OLD_ plus a column (the values it was read
// with). A statement made only of comments runs nothing: rows may then change in the
// cache without ever reaching the database.
class UpdateSQL {
public:
    QStringList ModifySQL;
    QStringList InsertSQL;
    QStringList DeleteSQL;

    const QStringList& SQL(UpdateKind kind) const;

    // Runs the statement of the kind for one row; every value is bound, never spliced.
    // A parameter that names no column raises an error.
    void Apply(UpdateKind kind, Connection& connection, const std::vector<ColumnInfo>& columns,
               const std::vector<Variant>& values, const std::vector<Variant>& oldValues) const;
};

}  // namespace platform::db

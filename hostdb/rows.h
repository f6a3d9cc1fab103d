#pragma once

// Internal to hostdb: writing tables of rows.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/core/variant.h"
#include "platform/db/connection.h"

namespace hostdb::internal {

using Row = std::vector<platform::Variant>;

// The parameter type a value is bound with: its own kind, text for Null.
platform::db::FieldType bindTypeOf(const platform::Variant& value);

// Inserts the rows, one statement per row, each value bound under its column's name.
void insertRows(platform::db::Connection& connection, const QString& table,
                const QStringList& columns, const std::vector<Row>& rows);

// A value of the sequence, for rows whose key the host draws from it.
double nextId(platform::db::Connection& connection, const QString& sequence);

}  // namespace hostdb::internal

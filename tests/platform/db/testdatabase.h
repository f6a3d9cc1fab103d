#pragma once

// A small Oracle-like schema on a real engine connection, shared by the engine's tests.

#include <QString>
#include <memory>

#include "platform/db/connection.h"

namespace testdb {

// Opens `path` (":memory:" by default), registers the schemas korva, korva_pcp and
// korva_ven and creates DUAL and the tables the tests use.
std::shared_ptr<platform::db::Connection> openSample(const QString& path = QStringLiteral(":memory:"));

// Lots 1..count named "lote <id>", weighing id * 1.5.
void addLotes(platform::db::Connection& connection, int count);

// The first column of the first row (Unassigned when there is no row).
platform::Variant scalar(platform::db::Connection& connection, const QString& sql,
                         const std::vector<platform::db::BindValue>& params = {});

}  // namespace testdb

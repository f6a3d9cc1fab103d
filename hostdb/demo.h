#pragma once

// Internal to hostdb: the parts of the demo plant, in the order they are written.

#include <QString>

#include "platform/core/datetime.h"

namespace platform::db {
class Connection;
}

namespace hostdb::internal {

// Companies with their logo and settings, warehouses, materials, families, groups,
// products and their descriptions per language.
void seedCatalog(platform::db::Connection& connection);
// Label layouts: current ZPL ones and an older field-by-field one.
void seedLayouts(platform::db::Connection& connection);
// Lines, their users and rights, station printers.
void seedLines(platform::db::Connection& connection, const QString& user);
// Programmes of yesterday and today, orders, lots, piece rows, pre-labels and boxes.
void seedProduction(platform::db::Connection& connection, const QString& user,
                    platform::DateTime today);
// What label validation checks against: deboning, slaughter, returns, a generic order
// item and traced reception items with their boxes.
void seedTracing(platform::db::Connection& connection, platform::DateTime today);

}  // namespace hostdb::internal

#pragma once

// Internal to platform/db: finding a statement's parameter values by name.

#include <vector>

#include "platform/db/connection.h"

namespace platform::db {

// The value bound to `name` (letter case ignored), or none.
const BindValue* findBindValue(const std::vector<BindValue>& params, const QString& name);

}  // namespace platform::db

#pragma once

// The host names the dialect tables translate against.

#include "platform/db/dialect.h"

namespace platform::db::dialect {

Catalog sampleCatalog();

}  // namespace platform::db::dialect

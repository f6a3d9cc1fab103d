#pragma once

// Internal to platform/db: decimals crossing into and out of the embedded engine.

#include <stdexcept>

#include "platform/db/decimal.h"

struct sqlite3_context;
struct sqlite3_value;

namespace platform::db {

struct InvalidNumber : std::runtime_error {
    InvalidNumber() : std::runtime_error("ORA-01722: invalid number") {}
};

// An integer, a double (read as the shortest decimal that gives the same double) or a
// number text (read exactly); InvalidNumber for anything else.
Decimal decimalOf(sqlite3_value* value);

// An integer when whole and within 64 bits (unless `real`), a text of its digits when
// whole and larger, else the nearest double.
void setDecimal(sqlite3_context* context, const Decimal& value, bool real = false);

}  // namespace platform::db

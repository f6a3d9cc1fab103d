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

// How a decimal result goes back to the engine: an integer when whole and within 64 bits
// (Real: a double then), the nearest double when it has at most 15 significant digits
// (which a double carries faithfully), else a text of its digits as Oracle writes them
// (".3333…", "12345678901234567890"), which the number functions read exactly. Binary:
// an operand was a double of more digits than that (a time of day, a binary product),
// so the nearest double is all there is to keep.
enum class ResultForm { Number, Real, Binary };
void setDecimal(sqlite3_context* context, const Decimal& value, ResultForm form = ResultForm::Number);

// Whether a value is a double of more than 15 significant digits.
bool isBinary(sqlite3_value* value, const Decimal& decimal);

}  // namespace platform::db

#pragma once

// Internal to platform/db: Oracle's decimal arithmetic on the embedded engine.

struct sqlite3;

namespace platform::db {

// Registers oracle_add, oracle_sub, oracle_mul and oracle_div (the dialect's + - * /)
// and the aggregates oracle_sum and oracle_avg (SUM and AVG, also as window functions),
// which compute as Oracle's NUMBER does: exactly in decimal, to 38 significant digits.
// Operands may be integers, doubles (read as the shortest decimal that gives the same
// double) or number texts (read exactly). A result is an integer when whole and within
// 64 bits, a text of its digits when whole and larger, else the nearest double. A date
// operand keeps the engine's binary day arithmetic. Also oracle_number(value, p, s): the
// value as a NUMBER(p,s) column stores it (rounded to s decimals; ORA-01438 when it
// has more than p - s digits before the point).
void registerDecimalFunctions(sqlite3* db);

}  // namespace platform::db

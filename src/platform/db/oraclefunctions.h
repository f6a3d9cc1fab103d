#pragma once

// Internal to platform/db: Oracle's built-in functions on the embedded engine.

struct sqlite3;

namespace platform::db {

// Registers NVL, DECODE, TRUNC, ROUND, TO_CHAR, TO_NUMBER, TO_DATE, RPAD, LPAD, SUBSTR,
// INSTR, UPPER, LOWER, TRIM, LTRIM, RTRIM, REPLACE, LENGTH, NVL2, GREATEST, LEAST,
// oracle_concat (the || operator) with Oracle semantics, empty texts returned as Null;
// oracle_date marks the bound SYSDATE as a date. Date results carry the subtype 'D'.
void registerOracleFunctions(sqlite3* db);

}  // namespace platform::db

#pragma once

// Internal to platform/db: Oracle's built-in functions on the embedded engine.

struct sqlite3;

namespace platform::db {

namespace oracle {
struct Session;
}

// Registers NVL, DECODE, TRUNC, ROUND, TO_CHAR, TO_NUMBER, TO_DATE, ADD_MONTHS, LAST_DAY,
// MONTHS_BETWEEN, RPAD, LPAD, SUBSTR, INSTR, UPPER, LOWER, INITCAP, TRIM, LTRIM, RTRIM,
// REPLACE, LENGTH, CHR, ASCII, NVL2, GREATEST, LEAST with Oracle semantics, empty texts
// returned as Null; the dialect's own oracle_concat (the || operator), oracle_divisor
// (the / operator's right side) and oracle_compare (a text compared with a value);
// oracle_date marks the bound SYSDATE as a date. Date results carry the subtype 'D'.
// Month and day names follow the session's date language (none: Portuguese).
void registerOracleFunctions(sqlite3* db, const oracle::Session* session = nullptr);

}  // namespace platform::db

/*
 * Checks the Oracle-style SQL functions registered on a SQLite connection by evaluating single
 * expressions and comparing what comes back. A fixture opens an in-memory database and registers
 * the functions, and its eval runs one SELECT and returns the text, error message and subtype of
 * the result. Tables of expression and expected text drive one parameterized test for results, and
 * a second table drives another for error messages. Plain tests at the end cover what a table of
 * fixed strings can't: the subtype that marks dates, and a result that depends on today's date.
 */
#include "platform/db/oraclefunctions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDate>
#include <optional>
#include <string>

namespace platform::db {
namespace {

// An expression's result as SQLite's text of it, or the error it raised.
struct Outcome {
    std::optional<std::string> value;  // nothing for Null
    // Stays empty on success. A Null result and a failed expression both leave value unset, so
    // this field is what tells them apart.
    std::string error;
    // SQLite has no date type, so date results are reals carrying the subtype 'D'; 0 means
    // unmarked.
    unsigned subtype = 0;
};

// GoogleTest builds a new fixture for each test and each table row, so every expression runs on
// its own connection and no state passes between cases.
class OracleFunctions : public testing::Test {
protected:
    OracleFunctions() {
        sqlite3_open(":memory:", &db_);
        registerOracleFunctions(db_);
    }
    // sqlite3_close refuses to close while a statement is still open, which is why eval finalizes
    // its statement before it returns.
    ~OracleFunctions() override { sqlite3_close(db_); }

    // Evaluates one expression as the only column of a SELECT without a table, so success gives
    // one row. A failure while preparing, such as an unknown function, and one raised by a
    // function while stepping both end up in error.
    Outcome eval(const std::string& expression) {
        Outcome out;
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = "SELECT " + expression;
        // A failed prepare leaves stmt null, so returning here leaks nothing.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            out.error = sqlite3_errmsg(db_);
            return out;
        }
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            // The text pointer is null for an SQL Null, which leaves value unset. Otherwise the
            // text is copied at once, because the pointer dies with the statement in
            // sqlite3_finalize.
            if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) out.value = text;
            out.subtype = sqlite3_value_subtype(sqlite3_column_value(stmt, 0));
        } else {
            out.error = sqlite3_errmsg(db_);
        }
        sqlite3_finalize(stmt);
        return out;
    }

    sqlite3* db_ = nullptr;
};

struct Case {
    const char* expression;
    // Compared with SQLite's own rendering, so the text also shows the numeric type: an integer
    // prints as 3 and a real as 3.0.
    std::optional<std::string> expected;  // nothing: Null
};

constexpr std::nullopt_t kNull = std::nullopt;

class Results : public OracleFunctions, public testing::WithParamInterface<Case> {};

TEST_P(Results, AreOracles) {
    const Outcome out = eval(GetParam().expression);
    // Checked along with the value because a case expecting Null would otherwise pass when the
    // expression failed.
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(out.value, GetParam().expected);
}

// 05/03/2024 13:45:10 is a Tuesday.
#define D0503 "TO_DATE('05/03/2024 13:45:10', 'DD/MM/YYYY HH24:MI:SS')"

// The first row can be worked by hand: 31 + 29 + 5 is day 65, Tuesday is 3 counting from Sunday as
// 1, and 13 * 3600 + 45 * 60 + 10 is 49510 seconds. Names are Portuguese and padded to the longest
// one in characters, not bytes: MARÇO gets four spaces to match the nine letters of FEVEREIRO. FM
// drops both that padding and the leading zero of the day. On input, names match in either case.
INSTANTIATE_TEST_SUITE_P(DateElements, Results, testing::Values(
    Case{"TO_CHAR(" D0503 ", 'DDD D Q WW IW J SSSSS')", "065 3 1 10 10 2460375 49510"},
    Case{"TO_CHAR(" D0503 ", 'DY DAY MON MONTH|')", "TER TERÇA-FEIRA   MAR MARÇO    |"},
    Case{"TO_CHAR(" D0503 ", 'FMDay, DD \"de\" Month')", "Terça-feira, 5 de Março"},
    Case{"TO_CHAR(" D0503 ", 'fmdy mon')", "ter mar"},
    Case{"TO_CHAR(TO_DATE('065/2024', 'DDD/YYYY'), 'DD/MM/YYYY')", "05/03/2024"},
    Case{"TO_CHAR(TO_DATE('05-mar-2024', 'DD-MON-YYYY'), 'DD/MM/YYYY')", "05/03/2024"},
    Case{"TO_CHAR(TO_DATE('terça-feira, 5 de MARÇO de 2024', 'DAY, DD \"de\" MONTH \"de\" YYYY'), 'DD/MM/YYYY')", "05/03/2024"},
    Case{"TO_CHAR(TO_DATE('2460375', 'J'), 'DD/MM/YYYY')", "05/03/2024"},
    Case{"TO_CHAR(TO_DATE('05/03/2024 49510', 'DD/MM/YYYY SSSSS'), 'HH24:MI:SS')", "13:45:10"}));

// The last day of a month maps to the last day of the target month, so 30/04 plus one month is
// 31/05, and 31/01 is cut back to 29/02. MONTHS_BETWEEN is whole when the days are equal or both
// are month ends; otherwise the day difference is divided by 31, so 15/03 against 01/02 is 1 +
// 14/31, or 1.4516.
INSTANTIATE_TEST_SUITE_P(DateFunctions, Results, testing::Values(
    Case{"TO_CHAR(ADD_MONTHS(" D0503 ", 1), 'DD/MM/YYYY HH24:MI')", "05/04/2024 13:45"},
    Case{"TO_CHAR(ADD_MONTHS(TO_DATE('31/01/2024', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY')", "29/02/2024"},
    Case{"TO_CHAR(ADD_MONTHS(TO_DATE('30/04/2024', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY')", "31/05/2024"},
    Case{"TO_CHAR(ADD_MONTHS(TO_DATE('29/02/2024', 'DD/MM/YYYY'), -12), 'DD/MM/YYYY')", "28/02/2023"},
    Case{"TO_CHAR(LAST_DAY(" D0503 "), 'DD/MM/YYYY HH24:MI')", "31/03/2024 13:45"},
    Case{"MONTHS_BETWEEN(TO_DATE('31/03/2024', 'DD/MM/YYYY'), TO_DATE('29/02/2024', 'DD/MM/YYYY'))", "1.0"},
    Case{"MONTHS_BETWEEN(TO_DATE('05/01/2024', 'DD/MM/YYYY'), TO_DATE('05/03/2024', 'DD/MM/YYYY'))", "-2.0"},
    Case{"ROUND(MONTHS_BETWEEN(TO_DATE('15/03/2024', 'DD/MM/YYYY'), TO_DATE('01/02/2024', 'DD/MM/YYYY')), 4)", "1.4516"},
    Case{"ADD_MONTHS(NULL, 1)", kNull}));

// Without FM the width is the model's length plus one place for the sign: '990.000' gives eight
// characters. A number that doesn't fit fills that width with #, so 666.66 under '99.99' gives
// six. D and G follow the NLS characters, while a literal point stays a point whatever they say.
// With no model, the zero before the decimal point is dropped.
INSTANTIATE_TEST_SUITE_P(ToChar, Results, testing::Values(
    Case{"TO_CHAR(1234.5, 'FM999G990D00', 'NLS_NUMERIC_CHARACTERS='',.''')", "1.234,50"},
    Case{"TO_CHAR(1234.5, 'FM999G990D00')", "1,234.50"},
    Case{"TO_CHAR(12.3456, '990.000')", "  12.346"},
    Case{"TO_CHAR(12.3456, '990.000', 'NLS_NUMERIC_CHARACTERS='',.''')", "  12.346"},
    Case{"TO_CHAR(12.3456, '990D000', 'NLS_NUMERIC_CHARACTERS = '',.'' ')", "  12,346"},
    Case{"TO_CHAR(0.5, '990.000')", "   0.500"},
    Case{"TO_CHAR(0, '99.99')", "   .00"},
    Case{"TO_CHAR(-0.2, '99.99')", "  -.20"},
    Case{"TO_CHAR(0, '9999')", "    0"},
    Case{"TO_CHAR(123, '9,999')", "   123"},
    Case{"TO_CHAR(-1234.567, '9G999D99')", "-1,234.57"},
    Case{"TO_CHAR(12, '0000')", " 0012"},
    Case{"TO_CHAR(-12, '0000')", "-0012"},
    Case{"TO_CHAR(666.66, '99.99')", "######"},
    Case{"TO_CHAR(1234, 'FM99')", "###"},
    Case{"TO_CHAR(123.45, 'FM999.009')", "123.45"},
    Case{"TO_CHAR(123, 'FM999.009')", "123.00"},
    Case{"TO_CHAR(0.66, 'fm99.99')", ".66"},
    Case{"TO_CHAR(-5, 'FM990')", "-5"},
    Case{"TO_CHAR(12)", "12"},
    Case{"TO_CHAR(12.0)", "12"},
    Case{"TO_CHAR(0.5)", ".5"},
    Case{"TO_CHAR(-0.5)", "-.5"},
    Case{"TO_CHAR(1.1 * 1000)", "1100"},
    Case{"TO_CHAR('abc')", "abc"},
    Case{"TO_CHAR('12.5', '990.00')", "  12.50"},
    Case{"TO_CHAR(NULL, '990')", kNull},
    Case{"TO_CHAR(5, '')", kNull},
    Case{"TO_CHAR(TO_DATE('05/03/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY HH24:MI:SS')", "05/03/2024 14:07:09"},
    Case{"TO_CHAR(TO_DATE('05/03/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS'), 'YYMMDD\"T\"HH12MI AM')", "240305T0207 PM"},
    Case{"TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'FMDD/MM/YYYY')", "5/3/2024"},
    Case{"TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'))", "05/03/2024"},
    // a plain real (how SYSDATE is bound) is a date under a date model
    Case{"TO_CHAR(45356.75, 'dd/mm/yyyy hh24:mi')", "05/03/2024 18:00"}));

// Dates are day counts from 30/12/1899 with the time as a fraction: 05/03/2024 is 45356 and 06:00
// PM adds 0.75. Separators in the input may differ from those in the model, and an empty string
// converts to Null.
INSTANTIATE_TEST_SUITE_P(Conversions, Results, testing::Values(
    Case{"TO_NUMBER('12')", "12"},
    Case{"TO_NUMBER(' 1.5 ')", "1.5"},
    Case{"TO_NUMBER('-.5')", "-0.5"},
    Case{"TO_NUMBER('1.234,5', '9G999D9', 'NLS_NUMERIC_CHARACTERS='',.''')", "1234.5"},
    Case{"TO_NUMBER('')", kNull},
    Case{"TO_NUMBER(7)", "7"},
    Case{"TO_DATE('2024-03-05', 'YYYY-MM-DD')", "45356.0"},
    Case{"TO_DATE('5/3/24 12:00', 'DD/MM/RR HH24:MI')", "45356.5"},
    Case{"TO_DATE('05-03-2024', 'DD/MM/YYYY')", "45356.0"},
    Case{"TO_DATE('05/03/2024 06:00 PM', 'DD/MM/YYYY HH:MI AM')", "45356.75"},
    Case{"TO_DATE('05/03/2024')", "45356.0"},
    Case{"TO_DATE('', 'DD/MM/YYYY')", kNull}));

// Rounding works on the decimal value, halves away from zero: 34.775 is slightly less than that as
// a double, yet must give 34.78. Integers stay integers (15 to 20), and results past 64 bits keep
// all their digits. A text second argument selects a date unit, so 'MM' takes 45356.75 back to
// 45352, the first of March. Dates before the epoch are cut toward zero: -1.25 becomes -1,
// midnight of the same day, where rounding down would land on the day before.
INSTANTIATE_TEST_SUITE_P(RoundAndTrunc, Results, testing::Values(
    Case{"ROUND(34.775, 2)", "34.78"},
    Case{"ROUND(10.555, 2)", "10.56"},
    Case{"ROUND(-34.775, 2)", "-34.78"},
    Case{"ROUND(2.5)", "3.0"},
    Case{"ROUND(-2.5)", "-3.0"},
    Case{"ROUND(1234.5, -2)", "1200.0"},
    Case{"ROUND(15, -1)", "20"},
    Case{"ROUND(7)", "7"},
    Case{"ROUND('2.45', 1)", "2.5"},
    // 0.145 * 100 is 14.499999999999998 as a double; Oracle's decimal product is 14.5
    Case{"ROUND(0.145 * 100)", "15.0"},
    Case{"ROUND(NULL, 2)", kNull},
    Case{"TRUNC(12.789)", "12.0"},
    Case{"TRUNC(12.789, 2)", "12.78"},
    Case{"TRUNC(-12.789, 1)", "-12.7"},
    Case{"TRUNC(1289, -2)", "1200"},
    Case{"TRUNC(4.35 * 100)", "435.0"},
    Case{"TRUNC(-4.35 * 100)", "-435.0"},
    Case{"TRUNC(0.1 * 3 * 10)", "3.0"},
    Case{"TRUNC(-0.5)", "0.0"},
    Case{"TRUNC(123456789012.75)", "123456789012.0"},
    Case{"TRUNC(45356.75)", "45356.0"},
    Case{"TRUNC(45356.75, 'MM')", "45352.0"},
    Case{"TRUNC(45356.75, 'yyyy')", "45292.0"},
    Case{"TRUNC(TO_DATE('05/03/2024 14:07', 'DD/MM/YYYY HH24:MI'))", "45356.0"},
    // Before the epoch the time of day counts away from zero: -1.25 is 29/12/1899 06:00.
    Case{"TO_CHAR(TRUNC(oracle_date(-1.25)), 'DD/MM/YYYY HH24:MI')", "29/12/1899 00:00"},
    Case{"TRUNC(oracle_date(-0.5))", "0.0"},
    Case{"TO_CHAR(TRUNC(TO_DATE('05/03/2024 23:59:59', 'DD/MM/YYYY HH24:MI:SS')), 'DD/MM/YYYY HH24:MI')",
         "05/03/2024 00:00"},
    Case{"TO_CHAR(TRUNC(TO_DATE('05/03/2024 14:07', 'DD/MM/YYYY HH24:MI'), 'HH'), 'DD/MM HH24:MI')", "05/03 14:00"},
    Case{"TRUNC(NULL)", kNull},
    // in decimal, digits beyond a double's and past 64 bits included
    Case{"ROUND(123456789012345675, -1)", "123456789012345680"},
    Case{"TRUNC(123456789012345678, -2)", "123456789012345600"},
    Case{"ROUND(-9223372036854775807, -18)", "-9000000000000000000"},
    Case{"ROUND('12345678901234567890.5')", "12345678901234567891"},
    Case{"ROUND(5000, -4)", "10000"},
    Case{"ROUND(500, -4)", "0"},
    Case{"ROUND(2.675, 2)", "2.68"},
    Case{"ROUND(0.49999999999999994)", "1.0"},
    Case{"TRUNC(1.5, 400)", "1.5"}));

// A zero divisor returns the dividend, and the sign follows the dividend: -7 and 3 leave -1. The
// remainder is taken in decimal, so 10.3 by 0.1 is exactly zero, which binary remainders miss.
// Text operands may exceed 64 bits; 1e40 by 3 leaves 1 because every power of ten does.
INSTANTIATE_TEST_SUITE_P(Mod, Results, testing::Values(
    Case{"MOD(7, 0)", "7"},
    Case{"MOD(7.5, 0)", "7.5"},
    Case{"MOD(-7, 3)", "-1"},
    Case{"MOD(7, -3)", "1"},
    Case{"MOD(-7.5, 2)", "-1.5"},
    Case{"MOD(10.3, 0.1)", "0.0"},
    Case{"MOD(5.5, 1.1)", "0.0"},
    Case{"MOD(9223372036854775807, -1)", "0"},
    Case{"MOD('12345678901234567890', 7)", "1"},
    Case{"MOD('12345678901234567891', '97')", "4"},
    Case{"MOD('1e40', 3)", "1"},
    Case{"MOD(NULL, 3)", kNull},
    Case{"MOD(3, NULL)", kNull}));

INSTANTIATE_TEST_SUITE_P(Text, Results, testing::Values(
    Case{"SUBSTR('abcdef', 0, 2)", "ab"},
    Case{"SUBSTR('abcdef', 1, 2)", "ab"},
    Case{"SUBSTR('abcdef', -2)", "ef"},
    Case{"SUBSTR('abcdef', -3, 2)", "de"},
    Case{"SUBSTR('abcdef', 2.9, 1.9)", "b"},
    Case{"SUBSTR('abc', 5)", kNull},
    Case{"SUBSTR('abc', -5)", kNull},
    Case{"SUBSTR('abc', 2, 0)", kNull},
    Case{"SUBSTR(12345, 2, 3)", "234"},
    Case{"SUBSTR('ação', 2, 2)", "çã"},
    Case{"INSTR('abcabc', 'bc')", "2"},
    Case{"INSTR('abcabc', 'bc', 3)", "5"},
    Case{"INSTR('abcabc', 'bc', 1, 2)", "5"},
    Case{"INSTR('abcabc', 'bc', -1)", "5"},
    Case{"INSTR('abcabc', 'bc', -1, 2)", "2"},
    Case{"INSTR('abcabc', 'bc', -1, 3)", "0"},
    Case{"INSTR('abc', 'x')", "0"},
    Case{"INSTR('abc', '')", kNull},
    Case{"RPAD('ab', 5) || '|'", "ab   |"},
    Case{"RPAD('abcdef', 3)", "abc"},
    Case{"RPAD('ab', 6, 'xy')", "abxyxy"},
    Case{"LPAD('7', 3, '0')", "007"},
    Case{"LPAD('abcdef', 3, '0')", "abc"},
    Case{"LPAD(5, 3, 0)", "005"},
    Case{"RPAD('ab', 0)", kNull},
    Case{"RPAD('ab', NULL)", kNull},
    Case{"RPAD('', 3)", kNull},
    Case{"RPAD(' ', 2) || '|'", "  |"},
    Case{"UPPER('ação')", "AÇÃO"},
    Case{"LOWER('ÇA')", "ça"},
    Case{"UPPER('')", kNull},
    Case{"TRIM('  a b  ')", "a b"},
    Case{"TRIM('xaxx', 'x')", "a"},
    Case{"CHR(65) || CHR(231)", "Aç"},
    Case{"ASCII('Ábc')", "193"},
    Case{"ASCII(NULL)", kNull},
    Case{"INITCAP('pre-ETIQUETA da linha 2b')", "Pre-Etiqueta Da Linha 2b"},
    Case{"TRIM('   ')", kNull},
    Case{"LTRIM('  a ') || '|'", "a |"},
    Case{"RTRIM('a  ')", "a"},
    Case{"LTRIM('xxyax', 'xy')", "ax"},
    Case{"RTRIM('axyx', 'xy')", "a"},
    Case{"REPLACE('abcb', 'b', 'x')", "axcx"},
    Case{"REPLACE('abcb', 'b')", "ac"},
    Case{"REPLACE('b', 'b', '')", kNull},
    Case{"REPLACE('abc', NULL, 'x')", "abc"},
    Case{"LENGTH('ação')", "4"},
    Case{"LENGTH(0.5)", "2"},
    Case{"LENGTH('')", kNull},
    Case{"oracle_concat('a', NULL, 'b')", "ab"},
    Case{"oracle_concat('n', 12, 0.5, 12.0, -3)", "n12.512-3"},
    Case{"oracle_concat(NULL, '')", kNull}));

// DECODE treats two Nulls as equal and compares '1.0' with 1 as numbers; with no match and no
// default it gives Null. GREATEST converts later arguments to the type of the first, so '5' comes
// back as the real 5.0, and one Null argument makes the result Null.
INSTANTIATE_TEST_SUITE_P(Choices, Results, testing::Values(
    Case{"NVL(NULL, 'x')", "x"},
    Case{"NVL('', 'x')", "x"},
    Case{"NVL('a', 'x')", "a"},
    Case{"NVL(NULL, NULL)", kNull},
    Case{"NVL2(NULL, 'a', 'b')", "b"},
    Case{"NVL2(0, 'a', 'b')", "a"},
    Case{"DECODE(NULL, NULL, 'null', 'other')", "null"},
    Case{"DECODE(1, NULL, 'null', 'other')", "other"},
    Case{"DECODE(1.0, 1, 'one', 'other')", "one"},
    Case{"DECODE('1.0', 1, 'one', 'other')", "one"},
    Case{"DECODE(2, 1, 'one')", kNull},
    Case{"DECODE('b', 'a', 1, 'b', 2, 9)", "2"},
    Case{"DECODE('z', 'a', 1, 9)", "9"},
    Case{"GREATEST(1, 3, 2)", "3"},
    Case{"GREATEST(1, '5')", "5.0"},
    Case{"LEAST('b', 'a', 'c')", "a"},
    Case{"GREATEST(1, NULL)", kNull}));

struct ErrorCase {
    const char* expression;
    // The whole message must match, including any detail appended to it, such as the offending
    // format element.
    const char* error;
};

class Errors : public OracleFunctions, public testing::WithParamInterface<ErrorCase> {};

TEST_P(Errors, AreOracles) {
    const Outcome out = eval(GetParam().expression);
    EXPECT_EQ(out.error, GetParam().error);
}

// The model decides how TO_CHAR reads a number: 'DD/XX' is recognized as a date model and fails on
// XX, while 'X9' fails as a number model. oracle_divisor is needed because SQLite's own division
// by zero yields Null instead of an error. In '13/13/2024' the month is reported, not the day.
INSTANTIATE_TEST_SUITE_P(Functions, Errors, testing::Values(
    ErrorCase{"TO_NUMBER('abc')", "ORA-01722: invalid number"},
    ErrorCase{"TO_NUMBER('1,5', '9D9')", "ORA-01722: invalid number"},
    ErrorCase{"ROUND('x')", "ORA-01722: invalid number"},
    ErrorCase{"TO_CHAR(5, 'X9')", "ORA-01481: invalid number format model"},
    ErrorCase{"TO_CHAR(5, '99', 'NLS_FOO')", "ORA-12702: invalid NLS parameter string used in SQL function"},
    ErrorCase{"TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'DD/XX/YYYY')", "ORA-01821: date format not recognized: XX"},
    ErrorCase{"TO_CHAR(5, 'DD/XX')", "ORA-01821: date format not recognized: XX"},
    ErrorCase{"TO_DATE('1', 'Q')", "ORA-01820: format code cannot appear in date input format"},
    ErrorCase{"TO_DATE('05-xyz-2024', 'DD-MON-YYYY')", "ORA-01843: not a valid month"},
    ErrorCase{"1 / oracle_divisor(0)", "ORA-01476: divisor is equal to zero"},
    ErrorCase{"oracle_compare(5, 'x')", "ORA-01722: invalid number"},
    ErrorCase{"TO_DATE('31/02/2024', 'DD/MM/YYYY')", "ORA-01847: day of month must be between 1 and last day of month"},
    ErrorCase{"TO_DATE('13/13/2024', 'DD/MM/YYYY')", "ORA-01843: not a valid month"},
    ErrorCase{"TO_DATE('x', 'DD')", "ORA-01858: a non-numeric character was found where a numeric was expected"},
    ErrorCase{"TO_DATE('01/01/2024 10', 'DD/MM/YYYY')", "ORA-01830: date format picture ends before converting entire input string"},
    ErrorCase{"TO_DATE('01/01/2024 25', 'DD/MM/YYYY HH24')", "ORA-01850: hour must be between 0 and 23"},
    ErrorCase{"TRUNC(45356.75, 'XX')", "ORA-01899: bad precision specifier"},
    ErrorCase{"INSTR('abc', 'b', 1, 0)", "ORA-01428: argument '0' is out of range"},
    ErrorCase{"DECODE(1, 2)", "ORA-00938: not enough arguments for function"}));

// The mark has to survive functions that pass a date through, or later calls would see a plain
// number.
TEST_F(OracleFunctions, DateResultsCarryTheDateMark) {
    for (const char* expr : {"TO_DATE('05/03/2024', 'DD/MM/YYYY')", "TRUNC(TO_DATE('05/03/2024', 'DD/MM/YYYY'))",
                             "NVL(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 0)", "ROUND(TO_DATE('05/03/2024 13:00', 'DD/MM/YYYY HH24:MI'))",
                             "GREATEST(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 0)", "oracle_date(45356.5)",
                             "TRUNC(oracle_date(45356.5))"}) {
        EXPECT_EQ(eval(expr).subtype, unsigned('D')) << expr;
    }
    // The same day count without a mark must stay unmarked, and formatting a date yields ordinary
    // text.
    for (const char* expr : {"TRUNC(45356.75)", "ROUND(1.5)", "45356.75", "TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'))"}) {
        EXPECT_EQ(eval(expr).subtype, 0u) << expr;
    }
    // 13:00 is past noon, so rounding to the day moves 45356 on to 45357.
    EXPECT_EQ(eval("ROUND(TO_DATE('05/03/2024 13:00', 'DD/MM/YYYY HH24:MI'))").value, "45357.0");
}

// Only the mark tells concatenation to write 45356.0 as a date; an unmarked real is written as a
// number.
TEST_F(OracleFunctions, ConcatenationWritesMarkedDatesInTheDateModel) {
    EXPECT_EQ(eval("oracle_concat('em ', TO_DATE('2024-03-05', 'YYYY-MM-DD'))").value, "em 05/03/2024");
}

TEST_F(OracleFunctions, ToDateFillsMissingPartsWithDayOneOfTheCurrentMonth) {
    // The month and year come from the clock, so the expected text is built at run time; Qt
    // replaces MM and yyyy and copies the digits and punctuation as they are.
    const std::string expected = QDate::currentDate().toString("01/MM/yyyy 10:30").toStdString();
    EXPECT_EQ(eval("TO_CHAR(TO_DATE('10:30', 'HH24:MI'), 'DD/MM/YYYY HH24:MI')").value, expected);
}

}  // namespace
}  // namespace platform::db

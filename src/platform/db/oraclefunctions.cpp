#include "platform/db/oraclefunctions.h"

#include <array>
#include <cmath>
#include <optional>

#include "platform/db/decimalfunctions.h"
#include "platform/db/oraclecall.h"
#include "platform/db/oracledate.h"
#include "platform/db/oraclenumber.h"

namespace platform::db {

namespace {

using oracle::Call;

void nvl(Call& c) { c.setArgument(c.isNull(0) ? 1 : 0); }

void nvl2(Call& c) { c.setArgument(c.isNull(0) ? 2 : 1); }

// DECODE compares as the first search value's type: numbers as numbers, else texts;
// a Null matches a Null.
void decode(Call& c) {
    const bool numeric = c.isNumeric(1);
    const int pairsEnd = c.count() - 1;
    for (int i = 1; i < pairsEnd; i += 2) {
        const bool match = c.isNull(0) || c.isNull(i)
                               ? c.isNull(0) && c.isNull(i)
                               : numeric ? c.number(0) == c.number(i) : c.text(0) == c.text(i);
        if (match) return c.setArgument(i + 1);
    }
    if (c.count() % 2 == 0) return c.setArgument(c.count() - 1);
    c.setNull();
}

// GREATEST and LEAST compare as the first argument's type; any Null gives Null.
template <bool greatest>
void extreme(Call& c) {
    if (c.anyNull()) return c.setNull();
    const bool numeric = c.isNumeric(0);
    int best = 0;
    for (int i = 1; i < c.count(); ++i) {
        const bool after = numeric ? c.number(i) > c.number(best) : c.text(i) > c.text(best);
        const bool before = numeric ? c.number(i) < c.number(best) : c.text(i) < c.text(best);
        if (greatest ? after : before) best = i;
    }
    if (numeric == c.isNumeric(best)) return c.setArgument(best);
    numeric ? c.setNumber(c.number(best)) : c.setText(c.text(best));
}

// The whole a double cuts or rounds to, straight from its binary value where its
// faithful digits give the same: away from the noise band below the next whole (cutting)
// or around the halfway point (rounding). The digits are the slow part of a run per row.
constexpr double kNoise = 1e-13;
constexpr double kBinaryWholes = 1e15;

std::optional<double> cutWhole(double value) {
    const double whole = std::trunc(value);
    if (!(std::fabs(value) < kBinaryWholes) || 1.0 - std::fabs(value - whole) <= std::fabs(value) * kNoise)
        return std::nullopt;
    return whole + 0.0;
}

std::optional<double> roundWhole(double value) {
    const double fraction = std::fabs(value - std::trunc(value));
    if (!(std::fabs(value) < kBinaryWholes) || std::fabs(fraction - 0.5) <= std::fabs(value) * kNoise)
        return std::nullopt;
    return std::round(value) + 0.0;
}

// ROUND and TRUNC of numbers, in decimal: integers stay integers, doubles doubles.
template <std::optional<double> (*binaryWhole)(double), Decimal (Decimal::*scale)(int) const>
void scaleNumber(Call& c) {
    const int places = c.count() > 1 ? static_cast<int>(c.whole(1)) : 0;
    if (c.isInteger(0) && places >= 0) return c.setArgument(0);
    const bool real = c.isNumeric(0) && !c.isInteger(0);
    if (real && places == 0) {
        if (const std::optional<double> whole = binaryWhole(c.number(0))) return c.setNumber(*whole);
    }
    c.setDecimal((c.decimal(0).*scale)(places), real);
}

// A date unit as the second argument of TRUNC or ROUND makes the first a date, marked or
// not; a date without a unit goes to its day.
template <void (*scale)(Call&), double (*ofDate)(double, const QString&)>
void dateOrNumber(Call& c) {
    if (c.anyNull()) return c.setNull();
    const bool unit = c.count() > 1 && !c.isNumeric(1) && !oracle::readNumber(c.text(1));
    if (!c.isDate(0) && !unit) return scale(c);
    const double day = ofDate(c.number(0), unit ? c.text(1) : QStringLiteral("DD"));
    c.isDate(0) ? c.setDate(day) : c.setNumber(day);
}

void nextDay(Call& c) {
    if (c.anyNull()) return c.setNull();
    c.setDate(oracle::nextDay(c.number(0), c.text(1), c.dateLanguage()));
}

// MOD(m, 0) is m; otherwise m - n * TRUNC(m / n) in decimal, the sign of m.
void mod(Call& c) {
    if (c.anyNull()) return c.setNull();
    if (c.isInteger(0) && c.isInteger(1)) {
        const qint64 n = c.integer(1);
        if (n == 0) return c.setArgument(0);
        return c.setInteger(n == -1 ? 0 : c.integer(0) % n);
    }
    const Decimal n = c.decimal(1);
    if (n.isZero()) return c.setArgument(0);
    const bool real = (c.isNumeric(0) && !c.isInteger(0)) || (c.isNumeric(1) && !c.isInteger(1));
    c.setDecimal(c.decimal(0).remainder(n), real);
}

void toChar(Call& c) {
    if (c.anyNull()) return c.setNull();
    if (c.count() == 1) return c.setText(c.text(0));
    const QString model = c.text(1);
    // A date model makes a plain number a date (SYSDATE is bound as one).
    if (c.isDate(0) || (!oracle::isNumberModel(model) && oracle::isDateModel(model))) {
        const double days = c.isNumeric(0) ? c.number(0) : oracle::parseDate(c.text(0), oracle::kDefaultDateModel);
        return c.setText(oracle::formatDate(days, model, c.dateLanguage()));
    }
    const auto characters = c.count() > 2 ? oracle::numericCharacters(c.text(2)) : oracle::NumericCharacters{};
    // A number that travels as its text keeps every digit it has.
    if (c.isNumeric(0)) return c.setText(oracle::formatNumber(c.number(0), model, characters));
    c.setText(oracle::formatNumber(oracle::digitsOfPlain(QString::fromLatin1(c.decimal(0).toText())), model, characters));
}

void toNumber(Call& c) {
    if (c.anyNull()) return c.setNull();
    if (c.isNumeric(0)) return c.setArgument(0);
    const auto characters = c.count() > 2 ? oracle::numericCharacters(c.text(2)) : oracle::NumericCharacters{};
    const oracle::Number n = oracle::parseNumber(c.text(0), c.count() > 1 ? c.text(1) : QString(), characters);
    n.integer ? c.setInteger(*n.integer) : c.setNumber(n.value);
}

// Marks a number of days as a date (the bound SYSDATE).
void markDate(Call& c) {
    if (c.isNull(0)) return c.setNull();
    c.setDate(c.number(0));
}

// A number stands for a date already (dates travel as days).
void toDate(Call& c) {
    if (c.anyNull()) return c.setNull();
    if (c.isNumeric(0)) return c.setDate(c.number(0));
    c.setDate(oracle::parseDate(c.text(0), c.count() > 1 ? c.text(1) : oracle::kDefaultDateModel, c.dateLanguage()));
}

void addMonths(Call& c) {
    if (c.anyNull()) return c.setNull();
    c.setDate(oracle::addMonths(c.number(0), static_cast<int>(c.whole(1))));
}

void lastDay(Call& c) {
    if (c.anyNull()) return c.setNull();
    c.setDate(oracle::lastDay(c.number(0)));
}

void monthsBetween(Call& c) {
    if (c.anyNull()) return c.setNull();
    c.setNumber(oracle::monthsBetween(c.number(0), c.number(1)));
}

// The divisor of the / operator: Oracle refuses zero where SQLite gives Null.
void divisor(Call& c) {
    if (!c.isNull(0) && c.number(0) == 0) return c.setError("ORA-01476: divisor is equal to zero");
    c.setArgument(0);
}

// A comparison of a text with a value: the text converts to the value's type, a number
// or a date, as Oracle converts implicitly; two texts compare as texts. -1, 0 or 1.
void compare(Call& c) {
    if (c.anyNull()) return c.setNull();
    const auto convertedNumber = [&c](int i) {
        if (c.isNumeric(i)) return c.number(i);
        return c.isDate(1 - i) ? oracle::parseDate(c.text(i), oracle::kDefaultDateModel) : c.number(i);
    };
    if (!c.isNumeric(0) && !c.isNumeric(1)) {
        const QString a = c.text(0);
        const QString b = c.text(1);
        return c.setInteger(a < b ? -1 : a > b ? 1 : 0);
    }
    const double a = convertedNumber(0);
    const double b = convertedNumber(1);
    c.setInteger(a < b ? -1 : a > b ? 1 : 0);
}

// A comparison with a value computed in decimal (or an integer beyond 64 bits), which
// may travel as its text: both sides compare as numbers, exactly. -1, 0 or 1.
void compareNumbers(Call& c) {
    if (c.anyNull()) return c.setNull();
    if (c.isDate(0) || c.isDate(1)) return compare(c);
    const auto sign = [&c](auto a, auto b) { c.setInteger(a < b ? -1 : a > b ? 1 : 0); };
    if (c.isInteger(0) && c.isInteger(1)) return sign(c.integer(0), c.integer(1));
    if (c.isNumeric(0) && c.isNumeric(1) && !c.isInteger(0) && !c.isInteger(1)) return sign(c.number(0), c.number(1));
    c.setInteger(c.decimal(0).compare(c.decimal(1)));
}

// A scalar subquery's value, given with how many rows (up to 2) the subquery has.
void singleRow(Call& c) {
    if (c.number(1) > 1) return c.setError("ORA-01427: single-row subquery returns more than one row");
    c.setArgument(0);
}

using oracle::kMarksDates;
using oracle::kPure;
using oracle::kPureMarksDates;

const std::array<oracle::FunctionEntry, 20> kFunctions = {{
    {"nvl", 2, 2, nvl, kPureMarksDates},
    {"nvl2", 3, 3, nvl2, kPureMarksDates},
    {"decode", 3, -1, decode, kPureMarksDates},
    {"greatest", 1, -1, extreme<true>, kPureMarksDates},
    {"least", 1, -1, extreme<false>, kPureMarksDates},
    {"trunc", 1, 2, dateOrNumber<scaleNumber<cutWhole, &Decimal::truncated>, oracle::truncDate>, kPureMarksDates},
    {"round", 1, 2, dateOrNumber<scaleNumber<roundWhole, &Decimal::rounded>, oracle::roundDate>, kPureMarksDates},
    {"next_day", 2, 2, nextDay, kMarksDates},
    {"mod", 2, 2, mod, kPure},
    {"to_char", 1, 3, toChar, kPure},
    {"to_number", 1, 3, toNumber, kPureMarksDates},
    // The current month and year fill in what the text leaves out.
    {"to_date", 1, 3, toDate, kMarksDates},
    {"oracle_date", 1, 1, markDate, kPureMarksDates},
    {"add_months", 2, 2, addMonths, kPureMarksDates},
    {"last_day", 1, 1, lastDay, kPureMarksDates},
    {"months_between", 2, 2, monthsBetween, kPure},
    {"oracle_divisor", 1, 1, divisor, kPure},
    {"oracle_compare", 2, 2, compare, kPure},
    {"oracle_compare_number", 2, 2, compareNumbers, kPure},
    {"oracle_single_row", 2, 2, singleRow, kPureMarksDates},
}};

}  // namespace

void registerOracleFunctions(sqlite3* db, const oracle::Session* session) {
    oracle::registerFunctions(db, kFunctions, session);
    oracle::registerTextFunctions(db);
    registerDecimalFunctions(db);
}

}  // namespace platform::db

#include "platform/db/decimalfunctions.h"

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/db/decimal.h"
#include "platform/db/decimalvalue.h"
#include "platform/db/errors.h"
#include "platform/db/sqlvalue.h"

namespace platform::db {

namespace {

// Sums of short decimals fit 128 bits with room to spare.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// Null, or the empty text that Oracle holds as Null.
bool isNull(sqlite3_value* v) {
    const int type = sqlite3_value_type(v);
    return type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

bool isDate(sqlite3_value* v) {
    const int type = sqlite3_value_type(v);
    return (type == SQLITE_INTEGER || type == SQLITE_FLOAT) && sqlite3_value_subtype(v) == kDateSubtype;
}

enum class Op { Add, Sub, Mul, Div };

// Runs `body`, turning its exceptions into the statement's error.
template <typename Body>
void guarded(sqlite3_context* ctx, Body body) {
    try {
        body();
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

template <Op op>
bool integerResult(sqlite3_int64 a, sqlite3_int64 b, sqlite3_int64& out) {
    if constexpr (op == Op::Add) return !__builtin_add_overflow(a, b, &out);
    if constexpr (op == Op::Sub) return !__builtin_sub_overflow(a, b, &out);
    if constexpr (op == Op::Mul) return !__builtin_mul_overflow(a, b, &out);
    return false;
}

template <Op op>
double binary(double a, double b) {
    if constexpr (op == Op::Add) return a + b;
    if constexpr (op == Op::Sub) return a - b;
    if constexpr (op == Op::Mul) return a * b;
    return a / b;
}

template <Op op>
void arithmetic(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        if (isDate(argv[0]) || isDate(argv[1])) {
            // Days and fractions of days: the binary arithmetic dates have always had.
            const double b = sqlite3_value_double(argv[1]);
            if (op == Op::Div && b == 0) throw std::runtime_error("ORA-01476: divisor is equal to zero");
            return sqlite3_result_double(ctx, binary<op>(sqlite3_value_double(argv[0]), b));
        }
        sqlite3_int64 whole = 0;
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER &&
            integerResult<op>(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), whole))
            return sqlite3_result_int64(ctx, whole);
        const Decimal a = decimalOf(argv[0]);
        const Decimal b = decimalOf(argv[1]);
        const ResultForm form = isBinary(argv[0], a) || isBinary(argv[1], b) ? ResultForm::Binary : ResultForm::Number;
        if constexpr (op == Op::Add) setDecimal(ctx, a + b, form);
        if constexpr (op == Op::Sub) setDecimal(ctx, a - b, form);
        if constexpr (op == Op::Mul) setDecimal(ctx, a * b, form);
        if constexpr (op == Op::Div) {
            if (b.isZero()) throw std::runtime_error("ORA-01476: divisor is equal to zero");
            setDecimal(ctx, a / b, form);
        }
    });
}

// Powers of ten, exact as doubles and as 128-bit integers up to 10^22.
constexpr int kMaxScale = 15;
constexpr std::array<double, kMaxScale + 1> kPowers = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Largest magnitude kept as a scaled integer: far inside 128 bits, so a step never overflows.
constexpr double kScaledLimit = 1e15;
constexpr Int128 kSumLimit = static_cast<Int128>(1'000'000'000'000'000'000LL) * 1'000'000'000'000'000'000LL;

Int128 power(int k) {
    Int128 p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    return p;
}

// n * 10^-k.
struct Scaled {
    Int128 n = 0;
    int k = 0;
};

// A double as the decimal of at most 15 significant digits that it stands for, when it
// has one: such a decimal is the one double's shortest text gives, found without text.
std::optional<Scaled> scaledOf(double v) {
    for (int k = 0; k <= kMaxScale; ++k) {
        const double m = v * kPowers[k];
        if (!(std::fabs(m) < kScaledLimit)) return std::nullopt;
        const double r = std::nearbyint(m);
        if (r / kPowers[k] == v) return Scaled{static_cast<Int128>(r), k};
    }
    return std::nullopt;
}

Decimal scaledDecimal(const Scaled& s) {
    std::string digits;
    UInt128 magnitude = s.n < 0 ? -static_cast<UInt128>(s.n) : static_cast<UInt128>(s.n);
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (s.n < 0) digits.insert(digits.begin(), '-');
    digits += "e-" + std::to_string(s.k);
    return *Decimal::fromText(digits);
}

// SUM and AVG: the short decimals (weights, counts) in a scaled integer, the other
// values (and the scaled part when it grows large) in libmpdec.
struct Accumulator {
    sqlite3_int64 count = 0;
    Scaled sum;
    std::optional<Decimal> exact;
    bool binary = false;  // a value was a double of more digits than it carries faithfully

    void add(sqlite3_value* v, int sign) {
        if (isNull(v)) return;
        count += sign;
        if (addScaled(v, sign)) return;
        const Decimal value = decimalOf(v);
        binary = binary || isBinary(v, value);
        const Decimal base = exact ? *exact : Decimal(0);
        exact = sign > 0 ? base + value : base - value;
    }

    ResultForm form() const { return binary ? ResultForm::Binary : ResultForm::Number; }

    Decimal total() const { return exact ? *exact + scaledDecimal(sum) : scaledDecimal(sum); }

    bool addScaled(sqlite3_value* v, int sign) {
        Scaled s;
        if (sqlite3_value_type(v) == SQLITE_INTEGER) {
            const sqlite3_int64 whole = sqlite3_value_int64(v);
            if (whole > static_cast<sqlite3_int64>(kScaledLimit) || whole < -static_cast<sqlite3_int64>(kScaledLimit))
                return false;
            s.n = whole;
        } else if (sqlite3_value_type(v) == SQLITE_FLOAT) {
            const std::optional<Scaled> read = scaledOf(sqlite3_value_double(v));
            if (!read) return false;
            s = *read;
        } else {
            return false;
        }
        if (s.k > sum.k) {
            sum.n *= power(s.k - sum.k);
            sum.k = s.k;
        }
        sum.n += sign * s.n * power(sum.k - s.k);
        if (sum.n > kSumLimit || sum.n < -kSumLimit) {
            exact = total();
            sum = {};
        }
        return true;
    }

    void setSum(sqlite3_context* ctx) const {
        if (count == 0) return sqlite3_result_null(ctx);
        if (exact) return setDecimal(ctx, total(), form());
        const Int128 unit = power(sum.k);
        constexpr Int128 kExactDouble = static_cast<Int128>(1) << 53;
        if (sum.n % unit == 0 && sum.n / unit <= INT64_MAX && sum.n / unit >= INT64_MIN)
            return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(sum.n / unit));
        // Both exact as doubles: the quotient is the double nearest the decimal.
        if (sum.n < kExactDouble && sum.n > -kExactDouble)
            return sqlite3_result_double(ctx, static_cast<double>(sum.n) / kPowers[sum.k]);
        setDecimal(ctx, scaledDecimal(sum));
    }

    void setAverage(sqlite3_context* ctx) const {
        if (count == 0) return sqlite3_result_null(ctx);
        setDecimal(ctx, total() / Decimal(count), form());
    }
};

Accumulator* accumulator(sqlite3_context* ctx, bool create) {
    auto** slot = static_cast<Accumulator**>(sqlite3_aggregate_context(ctx, create ? sizeof(Accumulator*) : 0));
    if (!slot) {
        if (create) throw std::bad_alloc();
        return nullptr;
    }
    if (!*slot && create) *slot = new Accumulator;
    return *slot;
}

template <int sign>
void step(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] { accumulator(ctx, true)->add(argv[0], sign); });
}

template <void (Accumulator::*result)(sqlite3_context*) const>
void value(sqlite3_context* ctx) {
    guarded(ctx, [&] {
        const Accumulator* a = accumulator(ctx, false);
        a ? (a->*result)(ctx) : sqlite3_result_null(ctx);
    });
}

template <void (Accumulator::*result)(sqlite3_context*) const>
void final(sqlite3_context* ctx) {
    value<result>(ctx);
    if (auto** slot = static_cast<Accumulator**>(sqlite3_aggregate_context(ctx, 0))) delete *slot;
}

// A value stored into a NUMBER(p,s) column: rounded to s decimals, at most p - s digits
// before the point.
[[noreturn]] void tooLarge() {
    throw std::runtime_error("ORA-01438: value larger than specified precision allowed for this column");
}

// Whether a value of n * 10^-k, k <= s <= p, fits p - s digits before the point.
bool fits(Int128 n, int k, int precision, int scale) {
    const int digits = precision - scale;
    // Every n here is below 10^19.
    if (digits + k > 38) return true;
    const Int128 limit = power(digits + k);
    return n < limit && n > -limit;
}

void storedNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isDate(argv[0])) return sqlite3_result_value(ctx, argv[0]);
    guarded(ctx, [&] {
        const int precision = sqlite3_value_int(argv[1]);
        const int scale = sqlite3_value_int(argv[2]);
        // Values already within the scale (integers, weights) are stored as they come.
        std::optional<Scaled> exact;
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) exact = Scaled{sqlite3_value_int64(argv[0]), 0};
        else if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT) exact = scaledOf(sqlite3_value_double(argv[0]));
        if (exact && exact->k <= scale && scale <= precision) {
            if (!fits(exact->n, exact->k, precision, scale)) tooLarge();
            return sqlite3_result_value(ctx, argv[0]);
        }
        const Decimal value = decimalOf(argv[0]).rounded(scale);
        const std::optional<qint64> magnitude = value.magnitude();
        if (magnitude && *magnitude >= precision - scale) tooLarge();
        setDecimal(ctx, value);
    });
}

struct Arithmetic {
    const char* name;
    void (*function)(sqlite3_context*, int, sqlite3_value**);
};

constexpr std::array<Arithmetic, 4> kArithmetic = {{
    {"oracle_add", arithmetic<Op::Add>},
    {"oracle_sub", arithmetic<Op::Sub>},
    {"oracle_mul", arithmetic<Op::Mul>},
    {"oracle_div", arithmetic<Op::Div>},
}};

struct Aggregate {
    const char* name;
    void (*value)(sqlite3_context*);
    void (*final)(sqlite3_context*);
};

constexpr std::array<Aggregate, 2> kAggregates = {{
    {"oracle_sum", value<&Accumulator::setSum>, final<&Accumulator::setSum>},
    {"oracle_avg", value<&Accumulator::setAverage>, final<&Accumulator::setAverage>},
}};

void check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK) throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
}

}  // namespace

void registerDecimalFunctions(sqlite3* db) {
    constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const Arithmetic& f : kArithmetic) {
        // SQLITE_SUBTYPE: the date mark of an operand is read.
        check(db, sqlite3_create_function_v2(db, f.name, 2, kPure | SQLITE_SUBTYPE, nullptr, f.function, nullptr,
                                             nullptr, nullptr));
    }
    check(db, sqlite3_create_function_v2(db, "oracle_number", 3, kPure | SQLITE_SUBTYPE, nullptr, storedNumber,
                                         nullptr, nullptr, nullptr));
    for (const Aggregate& a : kAggregates) {
        check(db, sqlite3_create_window_function(db, a.name, 1, kPure, nullptr, step<1>, a.final, a.value, step<-1>,
                                                 nullptr));
    }
}

}  // namespace platform::db

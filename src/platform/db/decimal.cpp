#include "platform/db/decimal.h"

#include <mpdecimal.h>

#include <algorithm>
#include <charconv>
#include <new>
#include <string>

namespace platform::db {

namespace {

// Operations work to two digits more than a NUMBER holds, rounding only towards a 0 or 5
// in the last: rounding that once more to the NUMBER's digits gives what rounding the
// exact result would.
constexpr mpd_ssize_t kWorkingPrecision = 42;

mpd_context_t makeContext() {
    mpd_context_t context;
    mpd_maxcontext(&context);
    context.prec = kWorkingPrecision;
    context.round = MPD_ROUND_05UP;
    return context;
}

const mpd_context_t& context() {
    static const mpd_context_t value = makeContext();
    return value;
}

// Failures other than running out of memory are conditions of the result (rounding,
// inexactness), never errors here.
void check(uint32_t status) {
    if (status & MPD_Malloc_error) throw std::bad_alloc();
}

mpd_t* fresh() {
    mpd_t* value = mpd_qnew();
    if (!value) throw std::bad_alloc();
    return value;
}

// A working context that any operation may change the flags of.
mpd_context_t working() { return context(); }

// Oracle's NUMBER holds 20 digits of base 100, the first one not zero, and rounds half
// away from zero: 40 decimal digits when the first pair is full (.33…, 33.3…), 39 when it
// holds one digit (3.3…, .033…).
void finish(mpd_t* value) {
    if (mpd_isspecial(value) || mpd_iszero(value)) return;
    const mpd_ssize_t digits = (mpd_adjexp(value) & 1) ? 40 : 39;
    if (value->digits <= digits) return;
    mpd_context_t ctx = working();
    ctx.prec = digits;
    ctx.round = MPD_ROUND_HALF_UP;
    uint32_t status = 0;
    mpd_qfinalize(value, &ctx, &status);
    check(status);
}

}  // namespace

void Decimal::Free::operator()(mpd_t* value) const { mpd_del(value); }

Decimal::Decimal(qint64 value) : value_(fresh()) {
    uint32_t status = 0;
    mpd_context_t ctx = working();
    mpd_qset_i64(value_.get(), value, &ctx, &status);
    check(status);
}

Decimal Decimal::fromDouble(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return *fromText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

Decimal Decimal::faithful(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
    return *fromText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

std::optional<Decimal> Decimal::fromText(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    const std::string owned(text);
    Decimal out{std::unique_ptr<mpd_t, Free>(fresh())};
    uint32_t status = 0;
    mpd_context_t ctx = working();
    ctx.prec = MPD_MAX_PREC;
    mpd_qset_string(out.value_.get(), owned.c_str(), &ctx, &status);
    check(status);
    if ((status & MPD_Conversion_syntax) || mpd_isspecial(out.value_.get())) return std::nullopt;
    finish(out.value_.get());
    return out;
}

Decimal::Decimal(const Decimal& other) : value_(fresh()) {
    uint32_t status = 0;
    mpd_qcopy(value_.get(), other.value_.get(), &status);
    check(status);
}

Decimal& Decimal::operator=(const Decimal& other) {
    if (this != &other) *this = Decimal(other);
    return *this;
}

Decimal::~Decimal() = default;

namespace {

template <void (*operation)(mpd_t*, const mpd_t*, const mpd_t*, const mpd_context_t*, uint32_t*)>
mpd_t* apply(const mpd_t* a, const mpd_t* b) {
    mpd_t* out = fresh();
    uint32_t status = 0;
    mpd_context_t ctx = working();
    operation(out, a, b, &ctx, &status);
    if (status & MPD_Malloc_error) {
        mpd_del(out);
        throw std::bad_alloc();
    }
    try {
        finish(out);
    } catch (...) {
        mpd_del(out);
        throw;
    }
    return out;
}

}  // namespace

Decimal Decimal::operator+(const Decimal& other) const {
    return Decimal{std::unique_ptr<mpd_t, Free>(apply<mpd_qadd>(value_.get(), other.value_.get()))};
}

Decimal Decimal::operator-(const Decimal& other) const {
    return Decimal{std::unique_ptr<mpd_t, Free>(apply<mpd_qsub>(value_.get(), other.value_.get()))};
}

Decimal Decimal::operator*(const Decimal& other) const {
    return Decimal{std::unique_ptr<mpd_t, Free>(apply<mpd_qmul>(value_.get(), other.value_.get()))};
}

Decimal Decimal::operator/(const Decimal& other) const {
    return Decimal{std::unique_ptr<mpd_t, Free>(apply<mpd_qdiv>(value_.get(), other.value_.get()))};
}

int Decimal::compare(const Decimal& other) const {
    uint32_t status = 0;
    return mpd_qcmp(value_.get(), other.value_.get(), &status);
}

bool Decimal::isZero() const { return mpd_iszero(value_.get()); }

Decimal Decimal::quantized(int places, int rounding) const {
    // Nothing to cut beyond the last digit; nothing left two places before the first.
    if (value_->exp >= -static_cast<mpd_ssize_t>(places)) return *this;
    const mpd_ssize_t exp = std::min<mpd_ssize_t>(-static_cast<mpd_ssize_t>(places), mpd_adjexp(value_.get()) + 2);
    // Quantizing to 10^exp rounds with the given rule, at whatever precision it takes.
    std::unique_ptr<mpd_t, Free> exponent(fresh());
    uint32_t status = 0;
    mpd_context_t ctx = working();
    mpd_qset_i64(exponent.get(), 1, &ctx, &status);
    exponent->exp = exp;
    std::unique_ptr<mpd_t, Free> out(fresh());
    ctx.prec = MPD_MAX_PREC;
    ctx.round = rounding;
    mpd_qquantize(out.get(), value_.get(), exponent.get(), &ctx, &status);
    check(status);
    return Decimal{std::move(out)};
}

Decimal Decimal::rounded(int places) const { return quantized(places, MPD_ROUND_HALF_UP); }

Decimal Decimal::truncated(int places) const { return quantized(places, MPD_ROUND_DOWN); }

Decimal Decimal::remainder(const Decimal& divisor) const {
    // The whole quotient may have more digits than a NUMBER; the remainder never has.
    std::unique_ptr<mpd_t, Free> out(fresh());
    uint32_t status = 0;
    mpd_context_t ctx = working();
    ctx.prec = MPD_MAX_PREC;
    mpd_qrem(out.get(), value_.get(), divisor.value_.get(), &ctx, &status);
    check(status);
    return Decimal{std::move(out)};
}

std::optional<qint64> Decimal::magnitude() const {
    if (isZero()) return std::nullopt;
    return mpd_adjexp(value_.get());
}

int Decimal::significantDigits() const {
    if (isZero()) return 0;
    return static_cast<int>(value_->digits - mpd_trail_zeros(value_.get()));
}

std::optional<qint64> Decimal::toInteger() const {
    if (!mpd_isinteger(value_.get())) return std::nullopt;
    uint32_t status = 0;
    const int64_t value = mpd_qget_i64(value_.get(), &status);
    if (status) return std::nullopt;
    return value;
}

double Decimal::toDouble() const {
    char* text = mpd_to_sci(value_.get(), 0);
    if (!text) throw std::bad_alloc();
    double value = 0.0;
    std::from_chars(text, text + std::char_traits<char>::length(text), value);
    mpd_free(text);
    return value;
}

QByteArray Decimal::toText() const {
    std::unique_ptr<mpd_t, Free> reduced(fresh());
    uint32_t status = 0;
    mpd_context_t ctx = working();
    mpd_qreduce(reduced.get(), value_.get(), &ctx, &status);
    check(status);
    // "f": fixed point, never an exponent (1E+2 is written 100).
    char* text = mpd_qformat(reduced.get(), "f", &ctx, &status);
    check(status);
    if (!text) throw std::bad_alloc();
    QByteArray out(text);
    mpd_free(text);
    return out;
}

}  // namespace platform::db

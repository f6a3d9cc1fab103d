#pragma once

// Internal to platform/db: an exact decimal number of 38 to 40 significant digits, as
// Oracle's NUMBER holds it (libmpdec underneath).

#include <QByteArray>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <string_view>

struct mpd_t;

namespace platform::db {

class Decimal {
public:
    explicit Decimal(qint64 value);
    // The decimal a double stands for: its shortest text that reads back as the same double.
    static Decimal fromDouble(double value);
    // The decimal of a double's first 15 significant digits: what a double computed in
    // binary carries faithfully (4.35 * 100 = 434.99999999999994 stands for 435).
    static Decimal faithful(double value);
    // Nothing for text that is no plain number ("12.30", "-1e5", " 7 " are numbers).
    static std::optional<Decimal> fromText(std::string_view text);

    Decimal(const Decimal& other);
    Decimal& operator=(const Decimal& other);
    Decimal(Decimal&&) noexcept = default;
    Decimal& operator=(Decimal&&) noexcept = default;
    ~Decimal();

    // Results (and texts read) are rounded half away from zero to the digits Oracle's
    // NUMBER holds: 40, or 39 when the first of its base-100 digits is below 10.
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;
    Decimal operator/(const Decimal& other) const;  // the caller refuses a zero divisor
    int compare(const Decimal& other) const;        // -1, 0 or 1
    bool isZero() const;

    // Rounded half away from zero to `places` decimals (negative: left of the point).
    Decimal rounded(int places) const;
    // Cut (towards zero) to `places` decimals.
    Decimal truncated(int places) const;
    // What remains of this after taking whole multiples of `divisor` towards zero: the
    // sign of this, as Oracle's MOD (the caller keeps a zero divisor away).
    Decimal remainder(const Decimal& divisor) const;

    // The power of ten of the first significant digit (1 for 12.5, -2 for 0.05); none for 0.
    std::optional<qint64> magnitude() const;

    // Digits from the first to the last that is not zero (0 for 0).
    int significantDigits() const;
    // The value when it is whole and fits 64 bits.
    std::optional<qint64> toInteger() const;
    // The nearest double.
    double toDouble() const;
    // Plain text without exponent and without trailing zeros after the point ("12.2", "-0.5").
    QByteArray toText() const;

private:
    struct Free {
        void operator()(mpd_t* value) const;
    };
    explicit Decimal(std::unique_ptr<mpd_t, Free> value) : value_(std::move(value)) {}
    Decimal quantized(int places, int rounding) const;

    std::unique_ptr<mpd_t, Free> value_;
};

}  // namespace platform::db

#pragma once

#include <QString>
#include <variant>

#include "platform/core/datetime.h"

namespace platform {

// The host toolkit's variant: Null and Unassigned are different states.
class Variant {
public:
    enum class Kind { Unassigned, Null, Integer, Float, Text, DateTime };

    Variant() = default;
    Variant(int v) : value_(static_cast<qint64>(v)) {}
    Variant(qint64 v) : value_(v) {}
    Variant(double v) : value_(v) {}
    Variant(long double v) : value_(static_cast<double>(v)) {}
    Variant(bool v) : value_(static_cast<qint64>(v ? 1 : 0)) {}
    Variant(const QString& v) : value_(v) {}
    Variant(const char* v) : value_(QString::fromUtf8(v)) {}
    Variant(DateTime v) : value_(v) {}

    static Variant null();
    static Variant unassigned() { return {}; }

    Kind kind() const;
    bool isNull() const { return kind() == Kind::Null; }
    bool isUnassigned() const { return kind() == Kind::Unassigned; }
    // Null or Unassigned: holds no value.
    bool isEmpty() const { return isNull() || isUnassigned(); }
    bool isNumeric() const { return kind() == Kind::Integer || kind() == Kind::Float; }

    // Null and Unassigned give the empty text; numbers and dates follow the module's
    // format settings.
    QString toText() const;
    // Raises a ConversionError for Null and for text that is not a number.
    double toNumber() const;
    qint64 toInteger() const;
    bool toBool() const;
    DateTime toDateTime() const;

    // A short name of the kind, as conversion errors name it.
    QString typeName() const;

    friend bool operator==(const Variant& a, const Variant& b);

private:
    struct NullTag {
        friend bool operator==(NullTag, NullTag) { return true; }
    };
    std::variant<std::monostate, NullTag, qint64, double, QString, DateTime> value_;
};

}  // namespace platform

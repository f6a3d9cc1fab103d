#include "platform/core/variant.h"

#include <cmath>

#include "platform/core/exceptions.h"
#include "platform/core/dateformat.h"
#include "platform/core/numberformat.h"
#include "platform/core/text.h"

namespace platform {

namespace {
[[noreturn]] void cannotConvert(const Variant& v, const char* target) {
    throw ConversionError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                              .arg(v.typeName(), QLatin1String(target)));
}
}  // namespace

Variant Variant::null() {
    Variant v;
    v.value_ = NullTag{};
    return v;
}

Variant::Kind Variant::kind() const { return static_cast<Kind>(value_.index()); }

QString Variant::typeName() const {
    static const char* const names[] = {"Empty", "Null", "Int64", "Double", "UnicodeString", "Date"};
    return QLatin1String(names[value_.index()]);
}

QString Variant::toText() const {
    switch (kind()) {
    case Kind::Unassigned:
    case Kind::Null: return {};
    case Kind::Integer: return QString::number(std::get<qint64>(value_));
    case Kind::Float: return floatToText(std::get<double>(value_));
    case Kind::Text: return std::get<QString>(value_);
    case Kind::DateTime: return formatDateTime(std::get<DateTime>(value_));
    }
    return {};
}

double Variant::toNumber() const {
    switch (kind()) {
    case Kind::Unassigned: return 0.0;
    case Kind::Null: cannotConvert(*this, "Double");
    case Kind::Integer: return static_cast<double>(std::get<qint64>(value_));
    case Kind::Float: return std::get<double>(value_);
    case Kind::DateTime: return std::get<DateTime>(value_).days();
    case Kind::Text: {
        double v = 0;
        if (!textToFloat(std::get<QString>(value_), v)) cannotConvert(*this, "Double");
        return v;
    }
    }
    return 0.0;
}

qint64 Variant::toInteger() const {
    if (kind() == Kind::Integer) return std::get<qint64>(value_);
    if (kind() == Kind::Text) {
        bool ok = false;
        const qint64 v = trimBlanks(std::get<QString>(value_)).toLongLong(&ok);
        if (ok) return v;
    }
    const double d = toNumber();
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18) cannotConvert(*this, "Int64");
    // The toolkit rounds halves to even when a variant becomes an integer.
    return static_cast<qint64>(std::nearbyint(d));
}

bool Variant::toBool() const {
    if (kind() == Kind::Text) {
        const QString t = trimBlanks(std::get<QString>(value_));
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        double v = 0;
        if (!textToFloat(t, v)) cannotConvert(*this, "Boolean");
        return v != 0;
    }
    if (kind() == Kind::Null) cannotConvert(*this, "Boolean");
    return toNumber() != 0;
}

DateTime Variant::toDateTime() const {
    switch (kind()) {
    case Kind::DateTime: return std::get<DateTime>(value_);
    case Kind::Text: {
        DateTime d;
        if (!textToDateTime(std::get<QString>(value_), d)) cannotConvert(*this, "Date");
        return d;
    }
    case Kind::Null: cannotConvert(*this, "Date");
    default: return DateTime(toNumber());
    }
}

bool operator==(const Variant& a, const Variant& b) { return a.value_ == b.value_; }

}  // namespace platform

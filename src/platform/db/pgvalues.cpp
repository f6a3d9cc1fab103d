/*
 * Converts values between Variant and the text that libpq carries in both directions. On the way
 * out, appendParam picks a value class from the field type or the value, and from it both the text
 * and the type OID. On the way back, fromText is told the class, while settingValue has only the
 * text to go by. Dates pass through a count of days from kEpoch with the time as a fraction.
 * Numbers and dates that don't parse come back as text instead of raising an error.
 */
#include "platform/db/pgvalues.h"

#include <QDate>
#include <cmath>

#include "platform/db/pgtypes.h"
#include "platform/db/sqlvalue.h"

namespace platform::db::pg {

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr qint64 kSecondsPerDay = 86400;

QByteArray numberText(double value) { return QByteArray::number(value, 'g', QLocale::FloatingPointShortest); }

// The toolkit's days for a date and a time of day (before the epoch the time of day
// counts away from it), without the local time zone's gaps.
DateTime dateTime(const QDate& date, double secondsOfDay) {
    const auto day = static_cast<double>(kEpoch.daysTo(date));
    const double fraction = secondsOfDay / static_cast<double>(kSecondsPerDay);
    // For 1899-12-29 06:00 the day is -1 and the fraction 0.25, which gives -1.25, not -0.75.
    return DateTime(day >= 0 ? day + fraction : day - fraction);
}

// "YYYY-MM-DD[ HH:MI:SS[.ffffff]][+zz]"; a text that is none stays text.
Variant timestampValue(const QString& text, bool wholeDays) {
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid()) return Variant(text);
    double seconds = 0;
    // A shorter text has no full time of day and counts as midnight. A zone suffix is not read, so
    // the clock time stays as the server wrote it.
    if (!wholeDays && text.size() >= 19) {
        seconds = text.mid(11, 2).toInt() * 3600 + text.mid(14, 2).toInt() * 60 + text.mid(17, 2).toInt();
        if (text.size() > 20 && text.at(19) == QLatin1Char('.')) {
            qsizetype end = 20;
            while (end < text.size() && text.at(end).isDigit()) ++end;
            // The slice starts at the point itself, so ".250" reads as 0.25.
            seconds += text.mid(19, end - 19).toDouble();
        }
    }
    return Variant(dateTime(date, seconds));
}

Variant numberValue(const QString& text, ValueClass how) {
    bool ok = false;
    if (how == ValueClass::Integer) {
        // The server writes a bool as "t" or "f"; as an integer it becomes 1 or 0.
        if (text == QLatin1String("t") || text == QLatin1String("f")) return Variant(qint64(text == QLatin1String("t")));
        const qint64 v = text.toLongLong(&ok);
        if (ok) return Variant(v);
    }
    // Whole numbers were tried as qint64 first, which keeps digits a double would lose. What
    // arrives here for Integer has another form, such as "12.00", and is rounded to 12.
    const double d = text.toDouble(&ok);
    if (!ok) return Variant(text);
    return how == ValueClass::Integer ? Variant(static_cast<qint64>(std::llround(d))) : Variant(d);
}

}  // namespace

QByteArray timestampText(DateTime value) {
    QDate date = value.date();
    qint64 seconds = std::llround(value.time().msecsSinceStartOfDay() / 1000.0);
    // Rounding can reach the end of the day: 23:59:59.600 gives 86400 seconds, which is 00:00:00
    // of the next day.
    if (seconds >= kSecondsPerDay) {
        date = date.addDays(1);
        seconds -= kSecondsPerDay;
    }
    return QString::asprintf("%04d-%02d-%02d %02lld:%02lld:%02lld", date.year(), date.month(), date.day(),
                             seconds / 3600, seconds / 60 % 60, seconds % 60)
        .toLatin1();
}

void appendParam(Params& params, const Variant& value, FieldType type) {
    ValueClass how = valueClass(type);
    if (how == ValueClass::Any) how = valueClassOf(value);
    Oid oid = 0;
    QByteArray text;
    if (!value.isEmpty()) {
        switch (how) {
        case ValueClass::Integer: text = QByteArray::number(value.toInteger()); break;
        // Digits rather than "t" and "f", because the parameter is declared numeric below.
        case ValueClass::Boolean: text = value.toBool() ? "1" : "0"; break;
        case ValueClass::Float: text = numberText(value.toNumber()); break;
        case ValueClass::Date: text = timestampText(value.toDateTime().wholeDays()); break;
        case ValueClass::DateTime: text = timestampText(value.toDateTime()); break;
        // bytea's hex input form: the bytes travel as they are, not as UTF-8 text.
        case ValueClass::Blob: text = "\\x" + textToBlob(value.toText()).toHex(); break;
        case ValueClass::Text:
        case ValueClass::Any: text = value.toText().toUtf8(); break;
        }
    }
    // The OID follows the class even when the value is empty, so a Null date still goes out as a
    // timestamp. Texts keep 0.
    switch (how) {
    case ValueClass::Integer:
    case ValueClass::Boolean:
    case ValueClass::Float: oid = kNumericOid; break;
    case ValueClass::Date:
    case ValueClass::DateTime: oid = kTimestampOid; break;
    case ValueClass::Blob: oid = kByteaOid; break;
    default: break;
    }
    // The three lists run in parallel, one entry each per parameter. The null flag has to be taken
    // before the text is moved away.
    params.types.push_back(oid);
    params.nulls.push_back(text.isEmpty());
    params.texts.push_back(std::move(text));
}

Variant fromText(const char* text, int length, ValueClass how) {
    if (how == ValueClass::Blob) {
        size_t size = 0;
        // Reads up to the terminating zero, so `length` plays no part here. The buffer belongs to
        // libpq and is released with PQfreemem once the string is made.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        const QString blob = blobToText(bytes, static_cast<int>(size));
        PQfreemem(bytes);
        return Variant(blob);
    }
    const QString value = QString::fromUtf8(text, length);
    switch (how) {
    case ValueClass::Integer:
    case ValueClass::Float: return numberValue(value, how);
    case ValueClass::Date: return timestampValue(value, true);
    case ValueClass::DateTime: return timestampValue(value, false);
    default: return Variant(value);
    }
}

Variant settingValue(const QString& text) {
    if (text.isEmpty()) return Variant::null();
    bool ok = false;
    // The kind a setting was written with is not kept: a text "007" comes back as the integer 7.
    const qint64 integer = text.toLongLong(&ok);
    if (ok) return Variant(integer);
    const double number = text.toDouble(&ok);
    return ok ? Variant(number) : Variant(text);
}

}  // namespace platform::db::pg

#include "platform/core/numberformat.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

#include "platform/core/text.h"

namespace platform {

DecimalDigits decimalDigits(double value, int precision) {
    DecimalDigits d;
    d.negative = std::signbit(value) && value != 0.0;
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0 || !std::isfinite(magnitude)) return d;
    const QString e = QString::number(
        magnitude, 'e', precision > 0 ? precision - 1 : QLocale::FloatingPointShortest);
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString mantissa = e.left(ePos);
    mantissa.remove(QLatin1Char('.'));
    while (mantissa.endsWith(QLatin1Char('0'))) mantissa.chop(1);
    d.digits = mantissa;
    d.exponent = e.mid(ePos + 1).toInt() + 1;
    return d;
}

DecimalDigits roundDecimal(DecimalDigits d, int decimals) {
    const int keep = d.exponent + decimals;
    if (keep >= d.digits.size()) return d;
    if (keep < 0) return DecimalDigits{QString(), 0, d.negative};
    const bool up = d.digits.at(keep) >= QLatin1Char('5');
    QString digits = d.digits.left(keep);
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits.at(i) == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
            --i;
        }
        if (i < 0) {
            digits.prepend(QLatin1Char('1'));
            ++d.exponent;
        } else {
            digits[i] = QChar(digits.at(i).unicode() + 1);
        }
    }
    while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
    if (digits.isEmpty()) d.exponent = 0;
    d.digits = digits;
    return d;
}

namespace {

// Integer part and fraction part of the decimal digits, as digit strings.
void splitDigits(const DecimalDigits& d, QString& intPart, QString& fracPart) {
    intPart.clear();
    fracPart.clear();
    if (d.digits.isEmpty()) return;
    if (d.exponent <= 0) {
        fracPart = QString(-d.exponent, QLatin1Char('0')) + d.digits;
    } else if (d.exponent >= d.digits.size()) {
        intPart = d.digits + QString(d.exponent - d.digits.size(), QLatin1Char('0'));
    } else {
        intPart = d.digits.left(d.exponent);
        fracPart = d.digits.mid(d.exponent);
    }
}

}  // namespace

QString plainDecimal(const DecimalDigits& d, QChar decimalSeparator) {
    QString intPart, fracPart;
    splitDigits(d, intPart, fracPart);
    QString out = intPart.isEmpty() ? QStringLiteral("0") : intPart;
    if (!fracPart.isEmpty()) out += decimalSeparator + fracPart;
    if (d.negative && !d.digits.isEmpty()) out.prepend(QLatin1Char('-'));
    return out;
}

QString floatToText(double value, const FormatSettings& settings) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const DecimalDigits d = decimalDigits(value, 15);
    if (d.digits.isEmpty()) return QStringLiteral("0");
    if (d.exponent > 15 || d.exponent < -3) {
        QString out = d.digits.left(1);
        if (d.digits.size() > 1) out += settings.decimalSeparator + d.digits.mid(1);
        out += QLatin1Char('E') + QString::number(d.exponent - 1);
        return d.negative ? QLatin1Char('-') + out : out;
    }
    return plainDecimal(d, settings.decimalSeparator);
}

namespace {

// Picks the section of a picture for the value; the second flag says whether the
// section itself stands for the sign.
QString pictureSection(const QString& picture, double value, bool& signInSection) {
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    signInSection = false;
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty()) {
        signInSection = true;
        return sections.at(1);
    }
    if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty()) return sections.at(2);
    return sections.at(0);
}

struct PictureShape {
    int intPlaceholders = 0;
    int forcedIntDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    bool hasPoint = false;
};

PictureShape analyse(const QString& section) {
    PictureShape shape;
    QChar quote;
    bool afterPoint = false;
    bool seenZero = false;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            shape.hasPoint = true;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            shape.grouping = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                ++shape.maxDecimals;
                if (c == QLatin1Char('0')) shape.minDecimals = shape.maxDecimals;
            } else {
                ++shape.intPlaceholders;
                if (c == QLatin1Char('0')) seenZero = true;
                if (seenZero) ++shape.forcedIntDigits;
            }
        }
    }
    return shape;
}

QString groupDigits(const QString& digits, QChar separator) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += digits.at(i);
    }
    return out;
}

}  // namespace

QString formatFloat(const QString& picture, double value, const FormatSettings& settings) {
    if (picture.isEmpty()) return floatToText(value, settings);
    bool signInSection = false;
    const QString section = pictureSection(picture, value, signInSection);
    const PictureShape shape = analyse(section);

    const DecimalDigits rounded = roundDecimal(decimalDigits(value, 15), shape.maxDecimals);
    QString intDigits, fracDigits;
    splitDigits(rounded, intDigits, fracDigits);
    while (intDigits.size() < shape.forcedIntDigits) intDigits.prepend(QLatin1Char('0'));
    while (fracDigits.size() < shape.minDecimals) fracDigits += QLatin1Char('0');
    while (fracDigits.size() > shape.minDecimals && fracDigits.endsWith(QLatin1Char('0'))) {
        fracDigits.chop(1);
    }
    const QString intText =
        shape.grouping ? groupDigits(intDigits, settings.thousandSeparator) : intDigits;

    // Walk the picture: the whole integer part goes at the first integer placeholder,
    // decimals fill the placeholders after the point in order.
    QString out;
    QChar quote;
    bool afterPoint = false;
    bool intWritten = shape.intPlaceholders == 0;
    int fracIndex = 0;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else out += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            if (!intWritten) {
                out += intText;
                intWritten = true;
            }
            if (!fracDigits.isEmpty()) out += settings.decimalSeparator;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            continue;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!afterPoint) {
                if (!intWritten) {
                    out += intText;
                    intWritten = true;
                }
            } else if (fracIndex < fracDigits.size()) {
                out += fracDigits.at(fracIndex++);
            }
        } else {
            out += c;
        }
    }
    if (!intWritten) out.prepend(intText);
    const bool isZero = rounded.digits.isEmpty();
    if (rounded.negative && !isZero && !signInSection) out.prepend(QLatin1Char('-'));
    return out;
}

bool textToFloat(const QString& text, double& value, const FormatSettings& settings) {
    QString t = trimBlanks(text);
    if (t.isEmpty()) return false;
    // Only the module's decimal separator counts as the decimal point.
    if (settings.decimalSeparator != QLatin1Char('.')) {
        if (t.contains(QLatin1Char('.'))) return false;
        t.replace(settings.decimalSeparator, QLatin1Char('.'));
    }
    for (QChar c : t) {
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') ||
              c == QLatin1Char('+') || c == QLatin1Char('e') || c == QLatin1Char('E'))) {
            return false;
        }
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok) return false;
    value = v;
    return true;
}

QString formatDatePicture(const QString& picture, DateTime value) {
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    qsizetype i = 0;
    auto run = [&](QChar letter) {
        qsizetype n = 0;
        while (i + n < picture.size() && picture.at(i + n).toLower() == letter) ++n;
        return n;
    };
    while (i < picture.size()) {
        const QChar c = picture.at(i).toLower();
        qsizetype n = 1;
        if (c == QLatin1Char('y')) {
            n = run(c);
            out += n >= 3 ? QString::number(date.year()).rightJustified(4, QLatin1Char('0'))
                          : QString::number(date.year() % 100).rightJustified(2, QLatin1Char('0'));
        } else if (c == QLatin1Char('m') || c == QLatin1Char('d') || c == QLatin1Char('h') ||
                   c == QLatin1Char('n') || c == QLatin1Char('s')) {
            n = qMin<qsizetype>(run(c), 2);
            int v = 0;
            if (c == QLatin1Char('m')) v = date.month();
            else if (c == QLatin1Char('d')) v = date.day();
            else if (c == QLatin1Char('h')) v = time.hour();
            else if (c == QLatin1Char('n')) v = time.minute();
            else v = time.second();
            out += n == 2 ? QString::number(v).rightJustified(2, QLatin1Char('0'))
                          : QString::number(v);
        } else {
            out += picture.at(i);
        }
        i += n;
    }
    return out;
}

QString formatDate(DateTime value, const FormatSettings& settings) {
    return formatDatePicture(settings.shortDateFormat, value);
}

QString formatDateTime(DateTime value, const FormatSettings& settings) {
    QString out = formatDate(value, settings);
    const QTime t = value.time();
    if (t.msecsSinceStartOfDay() != 0) {
        out += QLatin1Char(' ') + formatDatePicture(settings.longTimeFormat, value);
    }
    return out;
}

bool textToDateTime(const QString& text, DateTime& value, const FormatSettings& settings) {
    const QString t = trimBlanks(text);
    const qsizetype space = t.indexOf(QLatin1Char(' '));
    const QString datePart = space < 0 ? t : t.left(space);
    const QString timePart = space < 0 ? QString() : trimBlanks(t.mid(space + 1));

    // The order of day, month and year follows the short date picture.
    QString order;
    for (QChar c : settings.shortDateFormat.toLower()) {
        if ((c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y')) &&
            !order.contains(c)) {
            order += c;
        }
    }
    const QStringList parts = datePart.split(QLatin1Char('/'));
    if (parts.size() != 3 || order.size() != 3) return false;
    int day = 0, month = 0, year = 0;
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        const int v = parts.at(k).toInt(&ok);
        if (!ok || parts.at(k).isEmpty()) return false;
        const QChar which = order.at(k);
        if (which == QLatin1Char('d')) day = v;
        else if (which == QLatin1Char('m')) month = v;
        else {
            year = v;
            if (parts.at(k).size() <= 2) year += year < 50 ? 2000 : 1900;
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid()) return false;
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        const QStringList tp = timePart.split(QLatin1Char(':'));
        if (tp.size() < 2 || tp.size() > 3) return false;
        int hms[3] = {0, 0, 0};
        for (int k = 0; k < tp.size(); ++k) {
            bool ok = false;
            hms[k] = tp.at(k).toInt(&ok);
            if (!ok) return false;
        }
        time = QTime(hms[0], hms[1], hms[2]);
        if (!time.isValid()) return false;
    }
    value = DateTime::fromLocal(QDateTime(date, time));
    return true;
}

}  // namespace platform

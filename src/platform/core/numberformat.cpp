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

}  // namespace platform

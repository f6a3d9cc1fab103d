#pragma once

#include <QString>

#include "platform/core/formatsettings.h"

namespace platform {

// Decimal digits of a value: digits without leading zeros, and the position of the
// decimal point relative to them (value = 0.digits * 10^exponent).
struct DecimalDigits {
    QString digits;
    int exponent = 0;
    bool negative = false;
};
// precision 0 gives the shortest form that reads back as the same double.
DecimalDigits decimalDigits(double value, int precision);
// Round the digits half away from zero to `decimals` places after the point.
DecimalDigits roundDecimal(DecimalDigits d, int decimals);
QString plainDecimal(const DecimalDigits& d, QChar decimalSeparator);

// The toolkit's general text form of a number: up to 15 significant digits.
QString floatToText(double value, const FormatSettings& settings = formatSettings());
// A number picture: '0' forces a digit, '#' an optional one, '.' the decimal point,
// ',' groups thousands, quoted or other characters are copied; ';' separates the
// sections for positive, negative and zero values.
QString formatFloat(const QString& picture, double value,
                    const FormatSettings& settings = formatSettings());
// Reads a number written with the module's decimal separator; false when it is none.
bool textToFloat(const QString& text, double& value,
                 const FormatSettings& settings = formatSettings());

}  // namespace platform

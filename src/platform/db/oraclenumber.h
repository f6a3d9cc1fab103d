#pragma once

// Internal to platform/db: Oracle's numbers as texts and texts as numbers.

#include <QString>
#include <optional>

#include "platform/core/numberformat.h"

namespace platform::db::oracle {

// The characters that the format elements D and G stand for.
struct NumericCharacters {
    QChar decimal = u'.';
    QChar group = u',';
};

// Reads "NLS_NUMERIC_CHARACTERS = 'dg'" (other NLS parameters are allowed and ignored);
// raises ORA-12702 for anything else.
NumericCharacters numericCharacters(const QString& nlsParameters);

// A number's text as Oracle converts it implicitly: up to 15 significant digits (the
// precision a double carries faithfully), no exponent, no trailing zeros, ".5" for 0.5.
QString numberText(double value);

// TO_CHAR with a number format model of the elements 9 0 . , D G and the prefix FM;
// raises ORA-01481 for other elements.
QString formatNumber(double value, const QString& model, NumericCharacters characters);
// The same for a value given by its digits, as many as it has.
QString formatNumber(const DecimalDigits& value, const QString& model, NumericCharacters characters);
// The digits of a number written plainly ("-12.50", ".333"), without exponent.
DecimalDigits digitsOfPlain(QStringView plain);
// Whether a format model is made of number elements only.
bool isNumberModel(const QString& model);

// A text as a number: an integer when it is written as one and fits, else a double.
// An optional format model lets G and D (or , and .) stand in the text. Raises
// ORA-01722 for text that is no number.
struct Number {
    std::optional<qint64> integer;
    double value = 0.0;
};
Number parseNumber(const QString& text, const QString& model = {}, NumericCharacters characters = {});
// The same without raising: nothing for text that is no number.
std::optional<Number> readNumber(const QString& text, const QString& model = {},
                                 NumericCharacters characters = {});

}  // namespace platform::db::oracle

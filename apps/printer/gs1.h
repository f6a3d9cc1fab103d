#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace virtualprinter {

// What the printer knows of GS1 element strings (application identifier, then data).

// The modulo-10 check digit of a string of digits.
char gs1CheckDigit(QByteArrayView digits);

// Digits of the data of identifier `ai` when its length is fixed (so no separator ends
// it), else 0.
int gs1FixedDataLength(QByteArrayView ai);

// Element strings with their data separated by GS (0x1D) where a data has no fixed
// length, written with bracketed identifiers ("[01]09501101530003[10]LOT7"); empty when
// the identifiers cannot be told apart.
QByteArray gs1Bracketed(QByteArrayView elements);

}  // namespace virtualprinter

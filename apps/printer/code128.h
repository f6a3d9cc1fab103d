#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace virtualprinter {

// ^BC modes: N takes the field data with its invocation codes (">;" start subset C,
// ">8" FNC1, …) as the printer does; U makes an SSCC of 19 digits; A picks the subsets
// itself; D reads GS1 data with its application identifiers in parentheses.
enum class Code128Mode { Normal, UccCase, Automatic, Gs1 };

struct Code128Symbol {
    std::vector<bool> modules;  // true for a bar module, from the start character to the stop
    QString interpretation;     // the line printed with it
};

// `uccCheckDigit` (^BC e) adds the GS1 modulo-10 check digit to the data in mode N.
Code128Symbol encodeCode128(const QByteArray& data, Code128Mode mode, bool uccCheckDigit);

}  // namespace virtualprinter

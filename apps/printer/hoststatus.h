#pragma once

#include <QByteArray>

#include "printerstatus.h"

namespace virtualprinter {

// The answer to ~HS: three status strings, each framed by STX and ETX and ended by CR LF,
// with the panel's conditions and the labels kept; the label length is in dots.
QByteArray hostStatusReply(int labelLengthDots, const PrinterStatus& status);

}  // namespace virtualprinter

#pragma once

#include <QByteArray>

namespace virtualprinter {

// The answer to ~HS: three status strings, each framed by STX and ETX and ended by CR LF.
// This printer is never out of paper, paused or open; the label length is in dots.
QByteArray hostStatusReply(int labelLengthDots);

}  // namespace virtualprinter

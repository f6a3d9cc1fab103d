#include "hoststatus.h"

namespace virtualprinter {

namespace {

QByteArray framed(const QByteArray& fields) { return '\x02' + fields + "\x03\r\n"; }

}  // namespace

QByteArray hostStatusReply(int labelLengthDots) {
    // 1: communication settings, paper out, paused, label length, formats waiting, buffer
    //    full, diagnostics, partial format, unused, corrupt RAM, under and over temperature.
    // 2: function settings, unused, head open, ribbon out, thermal transfer, print mode,
    //    width mode, label waiting, labels left in the batch, always 1, stored graphics.
    // 3: password, static RAM.
    const QByteArray length = QByteArray::number(labelLengthDots).rightJustified(4, '0');
    return framed("030,0,0," + length + ",000,0,0,0,000,0,0,0") + framed("001,0,0,0,1,2,6,0,00000000,1,000") +
           framed("1234,0");
}

}  // namespace virtualprinter

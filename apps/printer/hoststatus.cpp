#include "hoststatus.h"

namespace virtualprinter {

namespace {

QByteArray framed(const QByteArray& fields) { return '\x02' + fields + "\x03\r\n"; }

QByteArray flag(bool on) { return on ? "1" : "0"; }

}  // namespace

QByteArray hostStatusReply(int labelLengthDots, const PrinterStatus& status) {
    // 1: communication settings, paper out, paused, label length, formats waiting, buffer
    //    full, diagnostics, partial format, unused, corrupt RAM, under and over temperature.
    // 2: function settings, unused, head open, ribbon out, thermal transfer, print mode,
    //    width mode, label waiting, labels left in the batch, always 1, stored graphics.
    // 3: password, static RAM.
    const QByteArray length = QByteArray::number(labelLengthDots).rightJustified(4, '0');
    const QByteArray waiting = QByteArray::number(status.labelsWaiting).rightJustified(3, '0');
    return framed("030," + flag(status.paperOut) + "," + flag(status.paused) + "," + length + "," + waiting +
                  ",0,0,0,000,0,0,0") +
           framed("001,0," + flag(status.headOpen) + ",0,1,2,6,0,00000000,1,000") + framed("1234,0");
}

}  // namespace virtualprinter

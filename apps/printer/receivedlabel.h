#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace virtualprinter {

// One format as a sender wrote it.
struct ReceivedLabel {
    QDateTime time;
    QByteArray zpl;
    bool complete = true;  // false when the sender closed before ^XZ
};

// "10:15:02  100 × 70 mm  3 copies", as the printer's list shows a label.
QString describe(const ReceivedLabel& label, int dpi);

}  // namespace virtualprinter

Q_DECLARE_METATYPE(virtualprinter::ReceivedLabel)

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>

namespace virtualprinter {

// One job as a sender wrote it: a format, or a download sent outside one.
struct ReceivedLabel {
    QDateTime time;
    QByteArray zpl;
    bool complete = true;    // false when the sender closed before ^XZ
    qint64 refusedSize = 0;  // a job larger than the printer's buffer: its size (zpl holds its start)
};

}  // namespace virtualprinter

Q_DECLARE_METATYPE(virtualprinter::ReceivedLabel)

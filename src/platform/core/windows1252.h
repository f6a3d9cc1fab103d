#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace platform {

// The workstations' single-byte code page, Windows-1252: Latin-1 with the euro sign,
// curly quotes, dashes and a few letters in 0x80-0x9F. Print and spool files are text
// in it. The five bytes the code page leaves unassigned read as the C1 control of the
// same number.
QString fromWindows1252(QByteArrayView bytes);
// Characters the code page cannot hold become '?'.
QByteArray toWindows1252(QStringView text);

}  // namespace platform

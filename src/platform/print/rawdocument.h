#pragma once

#include <QByteArray>
#include <QString>

namespace platform::print {

// Sends the bytes untouched as one raw job titled `title` to `printer`.
// True only when the whole document was handed over to the print server.
bool printRaw(const QString& printer, const QByteArray& data, const QString& title);

}  // namespace platform::print

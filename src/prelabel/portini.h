#pragma once

#include <QString>
#include <optional>

namespace prelabel {

// The port preset ".\PORT.INI" of the process's current folder.
inline const QString kPortIni = QStringLiteral("PORT.INI");
// Characters before the port on the file's first line ("PORTA1=").
constexpr int kPortIniPrefix = 7;

// The port the file's first line gives from its 8th character on, trimmed (empty when
// the line is shorter); nothing when the file does not exist. A file that exists but
// cannot be read raises an error.
std::optional<QString> readPortIni(const QString& path = kPortIni);

}  // namespace prelabel

#include "prelabel/portini.h"

#include <QFile>

#include "platform/core/exceptions.h"
#include "platform/core/windows1252.h"

namespace prelabel {

std::optional<QString> readPortIni(const QString& path) {
    QFile file(path);
    if (!file.exists()) return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        throw platform::Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    }
    // A workstation's text file: its code page, CR LF line ends.
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    return platform::fromWindows1252(line).mid(kPortIniPrefix).trimmed();
}

}  // namespace prelabel

#include "platform/print/portsettings.h"

#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace platform::print {

namespace {

// Legacy device names of the original platform and the Linux devices they stand for.
struct DeviceFamily {
    const char* name;
    const char* device;
    int count;
};
constexpr DeviceFamily kDefaultFamilies[] = {
    {"LPT", "/dev/lp", 9},
    {"COM", "/dev/ttyS", 9},
};
constexpr const char* kPrintDevice = "/dev/lp0";

std::chrono::milliseconds secondsSetting(const QSettings& file, const QString& key, std::chrono::milliseconds fallback) {
    bool valid = false;
    const double seconds = file.value(key).toString().toDouble(&valid);
    if (!valid || !(seconds > 0) || seconds > 24 * 3600)
        return fallback;
    return std::max(std::chrono::milliseconds(1), std::chrono::milliseconds(static_cast<long long>(seconds * 1000)));
}

// The name as the device table knows it: blanks around it and one trailing colon, as
// written on the original platform, carry no meaning.
QString deviceKey(const QString& name) {
    QString key = name.trimmed();
    if (key.endsWith(QLatin1Char(':')))
        key.chop(1);
    return key.trimmed().toUpper();
}

}  // namespace

PortSettings PortSettings::load() {
    PortSettings settings;
    settings.devices.insert(QStringLiteral("PRN"), QString::fromLatin1(kPrintDevice));
    for (const DeviceFamily& family : kDefaultFamilies) {
        for (int number = 1; number <= family.count; ++number)
            settings.devices.insert(QString::fromLatin1(family.name) + QString::number(number),
                                    QString::fromLatin1(family.device) + QString::number(number - 1));
    }

    QSettings file(filePath(), QSettings::IniFormat);
    file.beginGroup(QStringLiteral("ports"));
    for (const QString& name : file.childKeys())
        settings.devices.insert(name.toUpper(), file.value(name).toString());
    file.endGroup();
    settings.connectTimeout = secondsSetting(file, QStringLiteral("tcp/connectTimeout"), settings.connectTimeout);
    settings.writeTimeout = secondsSetting(file, QStringLiteral("tcp/writeTimeout"), settings.writeTimeout);
    settings.deviceWriteTimeout =
        secondsSetting(file, QStringLiteral("devices/writeTimeout"), settings.deviceWriteTimeout);
    return settings;
}

QString PortSettings::filePath() {
    const QString chosen = qEnvironmentVariable("PRELABEL_PORTS_FILE");
    if (!chosen.isEmpty())
        return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/prelabel/ports.ini");
}

std::optional<QString> PortSettings::deviceFor(const QString& name) const {
    const auto found = devices.constFind(deviceKey(name));
    return found != devices.cend() ? std::optional<QString>(*found) : std::nullopt;
}

}  // namespace platform::print

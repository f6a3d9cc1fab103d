#include "host/installationsettings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace installation {

QString configFile() {
    const QString fromEnvironment = qEnvironmentVariable("PRELABEL_CONFIG");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/prelabel/prelabel.ini");
}

QString configFolder() { return QFileInfo(configFile()).absolutePath(); }

QString setting(const char* environmentVariable, const QString& fileKey, const QString& fallback) {
    const QString fromEnvironment = qEnvironmentVariable(environmentVariable);
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    const QSettings file(configFile(), QSettings::IniFormat);
    return file.value(fileKey, fallback).toString();
}

QString rolePassword() {
    return setting("PRELABEL_ROLE_PASSWORD", QStringLiteral("database/role_password"));
}

}  // namespace installation

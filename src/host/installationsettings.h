#pragma once

#include <QString>

// Settings of one installation of the module, read from the environment or from the
// configuration file (PRELABEL_CONFIG, default <config folder>/prelabel/prelabel.ini).
namespace installation {

QString configFile();
QString configFolder();
// A setting: the environment variable wins over the file's key ("group/key").
QString setting(const char* environmentVariable, const QString& fileKey,
                const QString& fallback = {});

// The password of the database role the module enables when it logs in by itself.
// Never logged or shown.
QString rolePassword();

}  // namespace installation

#pragma once

#include <QChar>
#include <QString>

namespace platform {

// The module's own format settings; the host's formats are untouched.
struct FormatSettings {
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');

    // Separators of the workstation's locale; comma and full stop when it gives none.
    static FormatSettings fromLocale();
};

// Process-wide settings of the module (read from any thread, set at library start).
FormatSettings formatSettings();
void setFormatSettings(const FormatSettings& settings);
void setShortDateFormat(const QString& format);

}  // namespace platform

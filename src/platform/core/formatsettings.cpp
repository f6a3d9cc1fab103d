#include "platform/core/formatsettings.h"

#include <QLocale>
#include <mutex>

namespace platform {

namespace {
std::mutex& settingsMutex() {
    static std::mutex m;
    return m;
}
FormatSettings& current() {
    static FormatSettings s = FormatSettings::fromLocale();
    return s;
}
}  // namespace

FormatSettings FormatSettings::fromLocale() {
    FormatSettings s;
    const QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C) return s;
    const QString dec = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    if (dec.size() == 1) s.decimalSeparator = dec.at(0);
    if (group.size() == 1) s.thousandSeparator = group.at(0);
    return s;
}

FormatSettings formatSettings() {
    std::lock_guard lock(settingsMutex());
    return current();
}

void setFormatSettings(const FormatSettings& settings) {
    std::lock_guard lock(settingsMutex());
    current() = settings;
}

void setShortDateFormat(const QString& format) {
    std::lock_guard lock(settingsMutex());
    current().shortDateFormat = format;
}

}  // namespace platform

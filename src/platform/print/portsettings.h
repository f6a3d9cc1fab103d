#pragma once

#include <QHash>
#include <QString>
#include <chrono>
#include <optional>

namespace platform::print {

// Installation settings of printer ports, read from the INI file named by the environment
// variable PRELABEL_PORTS_FILE, else from prelabel/ports.ini in the user's configuration
// folder. Section [ports] maps legacy device names to devices (LPT1=/dev/usb/lp0);
// section [tcp] holds connectTimeout and writeTimeout, section [devices] writeTimeout, all
// in seconds (fractions allowed).
struct PortSettings {
    // Upper-case legacy name -> device path.
    QHash<QString, QString> devices;
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(5)};
    std::chrono::milliseconds writeTimeout{std::chrono::seconds(30)};
    // Bounds opening a device or file and each stall while writing to it.
    std::chrono::milliseconds deviceWriteTimeout{std::chrono::seconds(30)};

    static PortSettings load();
    static QString filePath();

    // The device of a legacy name, compared ignoring case and ignoring blanks around it and
    // one trailing colon ("LPT1:", "COM1 "); nothing for any other name.
    std::optional<QString> deviceFor(const QString& name) const;
};

}  // namespace platform::print

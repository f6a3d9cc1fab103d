#include "platform/print/portsettings.h"
#include "support/portsfile.h"
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

using platform::print::PortSettings;

namespace {

struct DeviceCase {
    const char* ini;
    const char* name;
    std::optional<QString> device;
};

class PortSettingsDevices : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(PortSettingsDevices, MapsLegacyNamesIgnoringCase) {
    const testsupport::PortsFile file(GetParam().ini);
    EXPECT_EQ(PortSettings::load().deviceFor(QString::fromUtf8(GetParam().name)), GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortSettingsDevices,
    ::testing::Values(DeviceCase{"", "PRN", QStringLiteral("/dev/lp0")},
                      DeviceCase{"", "LPT1", QStringLiteral("/dev/lp0")},
                      DeviceCase{"", "lpt9", QStringLiteral("/dev/lp8")},
                      DeviceCase{"", "Com1", QStringLiteral("/dev/ttyS0")},
                      DeviceCase{"", "COM9", QStringLiteral("/dev/ttyS8")},
                      DeviceCase{"", "LPT10", std::nullopt},
                      DeviceCase{"", "TSPRN", std::nullopt},
                      DeviceCase{"", "/tmp/label.txt", std::nullopt},
                      DeviceCase{"[ports]\nlpt1=/dev/usb/lp0\n", "LPT1", QStringLiteral("/dev/usb/lp0")},
                      DeviceCase{"[ports]\nLPT1=/dev/usb/lp0\n", "LPT2", QStringLiteral("/dev/lp1")},
                      DeviceCase{"[ports]\nZebra=/dev/usb/lp3\n", "ZEBRA", QStringLiteral("/dev/usb/lp3")},
                      DeviceCase{"[ports]\nLPT3=\n", "LPT3", QString()},
                      DeviceCase{"", "LPT1:", QStringLiteral("/dev/lp0")},
                      DeviceCase{"", " com2 ", QStringLiteral("/dev/ttyS1")},
                      DeviceCase{"", "PRN :", QStringLiteral("/dev/lp0")},
                      DeviceCase{"", "LPT1::", std::nullopt},
                      DeviceCase{"", "C:", std::nullopt}));

TEST(PortSettings, TimeoutsComeFromTheFileInSeconds) {
    const testsupport::PortsFile file("[tcp]\nconnectTimeout=2\nwriteTimeout=7\n[devices]\nwriteTimeout=0.25\n");
    const PortSettings settings = PortSettings::load();
    EXPECT_EQ(settings.connectTimeout, std::chrono::seconds(2));
    EXPECT_EQ(settings.writeTimeout, std::chrono::seconds(7));
    EXPECT_EQ(settings.deviceWriteTimeout, std::chrono::milliseconds(250));
}

TEST(PortSettings, UnusableTimeoutsKeepTheDefaults) {
    const testsupport::PortsFile file("[tcp]\nconnectTimeout=0\nwriteTimeout=soon\n[devices]\nwriteTimeout=-1\n");
    const PortSettings settings = PortSettings::load();
    EXPECT_EQ(settings.connectTimeout, PortSettings{}.connectTimeout);
    EXPECT_EQ(settings.writeTimeout, PortSettings{}.writeTimeout);
    EXPECT_EQ(settings.deviceWriteTimeout, PortSettings{}.deviceWriteTimeout);
}

}  // namespace

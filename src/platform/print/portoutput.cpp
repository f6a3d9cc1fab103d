#include "platform/print/portoutput.h"

#include "platform/print/fileoutput.h"
#include "platform/print/portsettings.h"
#include "platform/print/tcpoutput.h"

#include <QUrl>

namespace platform::print {

namespace {

const QString kTcpScheme = QStringLiteral("tcp://");

std::unique_ptr<Output> tcpOutput(const QString& name, const PortSettings& settings) {
    const QUrl address(name, QUrl::StrictMode);
    const int port = address.port();
    const bool wellFormed = address.isValid() && !address.host().isEmpty() && port > 0 &&
                            (address.path().isEmpty() || address.path() == QLatin1String("/")) &&
                            !address.hasQuery() && !address.hasFragment() && address.userInfo().isEmpty();
    if (!wellFormed)
        return nullptr;
    return std::make_unique<TcpOutput>(address.host(), static_cast<quint16>(port), settings.connectTimeout,
                                       settings.writeTimeout);
}

}  // namespace

std::unique_ptr<Output> portOutput(const QString& name) {
    const PortSettings settings = PortSettings::load();
    if (name.startsWith(kTcpScheme, Qt::CaseInsensitive))
        return tcpOutput(name, settings);
    if (const auto device = settings.deviceFor(name))
        return std::make_unique<FileOutput>(*device, FileOutput::Kind::Device, settings.deviceWriteTimeout);
    return std::make_unique<FileOutput>(name, FileOutput::Kind::File, settings.deviceWriteTimeout);
}

}  // namespace platform::print

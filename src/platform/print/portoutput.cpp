#include "platform/print/portoutput.h"

#include "platform/print/fileoutput.h"
#include "platform/print/portsettings.h"
#include "platform/print/tcpoutput.h"

#include <QUrl>

namespace platform::print {

namespace {

const QString kTcpScheme = QStringLiteral("tcp://");

}  // namespace

std::unique_ptr<TcpOutput> networkPrinter(const QString& name, std::chrono::milliseconds limit) {
    return networkPrinter(name, limit, limit);
}

std::unique_ptr<TcpOutput> networkPrinter(const QString& name, std::chrono::milliseconds connectTimeout,
                                          std::chrono::milliseconds writeTimeout) {
    if (!name.startsWith(kTcpScheme, Qt::CaseInsensitive))
        return nullptr;
    const QUrl address(name, QUrl::StrictMode);
    const int port = address.port();
    const bool wellFormed = address.isValid() && !address.host().isEmpty() && port > 0 &&
                            (address.path().isEmpty() || address.path() == QLatin1String("/")) &&
                            !address.hasQuery() && !address.hasFragment() && address.userInfo().isEmpty();
    if (!wellFormed)
        return nullptr;
    return std::make_unique<TcpOutput>(address.host(), static_cast<quint16>(port), connectTimeout, writeTimeout);
}

std::unique_ptr<Output> portOutput(const QString& name) {
    const PortSettings settings = PortSettings::load();
    if (name.startsWith(kTcpScheme, Qt::CaseInsensitive))
        return networkPrinter(name, settings.connectTimeout, settings.writeTimeout);
    if (const auto device = settings.deviceFor(name))
        return std::make_unique<FileOutput>(*device, FileOutput::Kind::Device, settings.deviceWriteTimeout);
    return std::make_unique<FileOutput>(name, FileOutput::Kind::File, settings.deviceWriteTimeout);
}

}  // namespace platform::print

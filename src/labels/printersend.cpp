#include "labels/printersend.h"

#include "platform/core/exceptions.h"
#include "platform/core/text.h"
#include "platform/core/windows1252.h"
#include "platform/print/portoutput.h"
#include "platform/print/printers.h"
#include "platform/print/rawdocument.h"

namespace {

const QString kSpoolerDocumentName = QStringLiteral("Spooler Document Name");

bool isTextChannel(const QString& port, TextChannelNames names) {
    // Only these exact spellings; "tsprn" is a file name.
    return port == QLatin1String("TSPRN") || (names == TextChannelNames::TsprnAndPrn && port == QLatin1String("PRN"));
}

}  // namespace

QString portFailureMessage(PortFailure failure, const QString& port) {
    switch (failure) {
    case PortFailure::Connection:
        return QStringLiteral("Problemas ao abrir conexão com a porta ") + port + QStringLiteral(" da impressora !");
    case PortFailure::Open:
        return QStringLiteral("Problemas ao abrir a porta ") + port + QStringLiteral(" da impressora !");
    case PortFailure::Send:
        return QStringLiteral("Problemas ao enviar dados para a impressora !");
    case PortFailure::Close:
        return QStringLiteral("Problemas ao fechar a conexão com a impressora !");
    }
    return {};
}

std::vector<PortFailure> sendToPort(const QString& text, const QString& port, TextChannelNames textChannel,
                                    PortEncoding encoding) {
    if (platform::upperAscii(port) == QLatin1String("GENERIC")) {
        if (!EnviaDadosSpooler(QStringLiteral("Generic"), text))
            return {PortFailure::Connection};
        return {};
    }
    const bool textChannelPort = isTextChannel(port, textChannel);
    const auto output = textChannelPort ? platform::print::textPrintOutput(platform::print::selectedPrinter())
                                        : platform::print::portOutput(port);
    if (!output)
        return {PortFailure::Connection};
    if (!output->open())
        return {PortFailure::Open};
    const QString line = text + QStringLiteral("\r\n");
    const QByteArray bytes =
        textChannelPort || encoding == PortEncoding::Utf8 ? line.toUtf8() : platform::toWindows1252(line);
    std::vector<PortFailure> failures;
    if (!output->write(bytes))
        failures.push_back(PortFailure::Send);
    if (!output->close())
        failures.push_back(PortFailure::Close);
    return failures;
}

qsizetype EnviaDadosImpressora(const QString& AData, const QString& APorta) {
    if (platform::trimBlanks(AData).isEmpty())
        return 0;
    const auto failures = sendToPort(AData, APorta, TextChannelNames::Tsprn, PortEncoding::Utf8);
    if (!failures.empty())
        throw platform::Exception(portFailureMessage(failures.back(), APorta));
    return (AData + QStringLiteral("\r\n")).toUtf8().size();
}

bool EnviaDadosSpooler(const QString& ANome, const QString& AData) {
    const QString wanted = ANome.toUpper();
    for (const QString& printer : platform::print::installedPrinters()) {
        if (printer.toUpper().contains(wanted)) {
            platform::print::selectPrinter(printer);
            break;
        }
    }
    return platform::print::printRaw(platform::print::selectedPrinter(), AData.toUtf8(), kSpoolerDocumentName);
}

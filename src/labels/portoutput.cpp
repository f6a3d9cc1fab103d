#include "labels/portoutput.h"

#include "platform/core/exceptions.h"
#include "platform/core/text.h"
#include "platform/print/portoutput.h"
#include "platform/print/printers.h"
#include "platform/print/rawdocument.h"

namespace {

const QString kSpoolerDocumentName = QStringLiteral("Spooler Document Name");

std::unique_ptr<platform::print::Output> outputFor(const QString& port) {
    // Only this exact spelling is the print-text channel; "tsprn" is a file name.
    if (port == QLatin1String("TSPRN"))
        return platform::print::textPrintOutput(platform::print::selectedPrinter());
    return platform::print::portOutput(port);
}

}  // namespace

void EnviaDadosImpressora(const QString& AData, const QString& APorta) {
    if (platform::trimBlanks(AData).isEmpty())
        return;
    const QString connectionProblem =
        QStringLiteral("Problemas ao abrir conexão com a porta ") + APorta + QStringLiteral(" da impressora !");
    if (platform::upperAscii(APorta) == QLatin1String("GENERIC")) {
        if (!EnviaDadosSpooler(QStringLiteral("Generic"), AData))
            throw platform::Exception(connectionProblem);
        return;
    }

    const auto output = outputFor(APorta);
    if (!output)
        throw platform::Exception(connectionProblem);
    if (!output->open())
        throw platform::Exception(QStringLiteral("Problemas ao abrir a porta ") + APorta +
                                  QStringLiteral(" da impressora !"));
    const bool sent = output->write(AData.toUtf8() + "\r\n");
    if (!output->close())
        throw platform::Exception(QStringLiteral("Problemas ao fechar a conexão com a impressora !"));
    if (!sent)
        throw platform::Exception(QStringLiteral("Problemas ao enviar dados para a impressora !"));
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

#include "tcplabelrun.h"

#include <QCoreApplication>

#include "generation/geraetiquetatesteira.h"
#include "platform/ui/backgroundwork.h"
#include "support/tcplistener.h"

std::vector<QByteArray> printThroughTcp(TEtiqueta e, int requests) {
    testsupport::TcpListener printer;
    e.portaImpressora = QStringLiteral("tcp://127.0.0.1:") + QString::number(printer.port());
    for (int i = 0; i < requests; ++i) {
        e.numeroCaixa = QString::number(i);
        TGeraEtiquetaTesteira::CriarEtq(e, false);
    }
    while (platform::ui::BackgroundWork::running() > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return printer.waitForConnections(static_cast<size_t>(requests));
}

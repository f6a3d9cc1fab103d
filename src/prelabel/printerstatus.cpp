#include "prelabel/printerstatus.h"

#include <QStringList>
#include <chrono>

#include "platform/print/portoutput.h"
#include "platform/print/tcpoutput.h"
#include "platform/ui/awayfromgui.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/operatortext.h"

namespace preetiqueta {

namespace {

using namespace std::chrono_literals;

// A printer on the plant's network answers at once; one that does not is not waited for.
constexpr std::chrono::milliseconds kStatusLimit = 500ms;

struct Impedimento {
    bool platform::print::HostStatus::*flag;
    const char* texto[3];  // Portuguese, Spanish, English
};

const Impedimento kImpedimentos[] = {
    {&platform::print::HostStatus::paperOut, {"sem papel", "sin papel", "out of paper"}},
    {&platform::print::HostStatus::headOpen, {"cabeça aberta", "cabezal abierto", "head open"}},
    {&platform::print::HostStatus::paused, {"pausada", "en pausa", "paused"}},
};

// Asked off the GUI thread: a printer that takes the connection and never answers would
// otherwise hold the window for the whole limit of each step.
std::optional<platform::print::HostStatus> perguntarEstado(const QString& porta) {
    // Only a network printer has a status to ask.
    if (!platform::print::networkPrinter(porta, kStatusLimit)) return std::nullopt;
    return platform::ui::awayFromGui([&] { return platform::print::askHostStatus(porta, kStatusLimit); });
}

}  // namespace

QString impedimentoImpressora(const platform::print::HostStatus& status) {
    QStringList motivos;
    for (const Impedimento& i : kImpedimentos) {
        if (status.*(i.flag)) motivos << platform::ui::operatorText(i.texto[0], i.texto[1], i.texto[2]);
    }
    return motivos.join(QStringLiteral(", "));
}

bool impressoraPronta(const QString& porta) {
    const std::optional<platform::print::HostStatus> status = perguntarEstado(porta);
    const QString impedimento = status ? impedimentoImpressora(*status) : QString();
    if (impedimento.isEmpty()) return true;
    platform::ui::MessageDlg(
        platform::ui::operatorText("A impressora %1 não pode imprimir: %2. Nenhuma etiqueta foi enviada.",
                                   "La impresora %1 no puede imprimir: %2. No se envió ninguna etiqueta.",
                                   "The printer %1 cannot print: %2. No label was sent.")
            .arg(porta, impedimento),
        platform::ui::MsgDlgType::mtError, {platform::ui::MsgDlgBtn::mbOK});
    return false;
}

QString avisoPausaDuranteImpressao(const QString& porta) {
    const std::optional<platform::print::HostStatus> status = perguntarEstado(porta);
    if (!status || !status->paused) return {};
    const int retidas = status->formatsWaiting + status->labelsRemaining;
    return platform::ui::operatorText("A impressora %1 está pausada: até %2 etiquetas podem não ter sido impressas.",
                                      "La impresora %1 está en pausa: hasta %2 etiquetas pueden no haberse impreso.",
                                      "The printer %1 is paused: up to %2 labels may not have been printed.")
        .arg(porta)
        .arg(retidas);
}

}  // namespace preetiqueta

#include "prelabel/printerstatus.h"

#include <QStringList>
#include <chrono>

#include "platform/print/portoutput.h"
#include "platform/print/tcpoutput.h"
#include "platform/ui/awayfromgui.h"
#include "platform/ui/messagebox.h"

namespace preetiqueta {

namespace {

using namespace std::chrono_literals;

// A printer on the plant's network answers at once; one that does not is not waited for.
constexpr std::chrono::milliseconds kStatusLimit = 500ms;

struct Impedimento {
    bool platform::print::HostStatus::*flag;
    const char* texto;
};

const Impedimento kImpedimentos[] = {
    {&platform::print::HostStatus::paperOut, "sem papel"},
    {&platform::print::HostStatus::headOpen, "cabeça aberta"},
    {&platform::print::HostStatus::paused, "pausada"},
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
        if (status.*(i.flag)) motivos << QString::fromUtf8(i.texto);
    }
    return motivos.join(QStringLiteral(", "));
}

bool impressoraPronta(const QString& porta) {
    const std::optional<platform::print::HostStatus> status = perguntarEstado(porta);
    const QString impedimento = status ? impedimentoImpressora(*status) : QString();
    if (impedimento.isEmpty()) return true;
    platform::ui::MessageDlg(
        QStringLiteral("A impressora %1 não pode imprimir: %2. Nenhuma etiqueta foi enviada.").arg(porta, impedimento),
        platform::ui::MsgDlgType::mtError, {platform::ui::MsgDlgBtn::mbOK});
    return false;
}

QString avisoPausaDuranteImpressao(const QString& porta) {
    const std::optional<platform::print::HostStatus> status = perguntarEstado(porta);
    if (!status || !status->paused) return {};
    const int retidas = status->formatsWaiting + status->labelsRemaining;
    return QStringLiteral("A impressora %1 está pausada: até %2 etiquetas podem não ter sido impressas.")
        .arg(porta)
        .arg(retidas);
}

}  // namespace preetiqueta

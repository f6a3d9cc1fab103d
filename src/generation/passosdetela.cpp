// The worker's screen steps; each runs on the GUI thread while the worker waits, and
// does nothing when the caller handed no control or dataset for it.
#include "generation/geraetiquetatesteira.h"
#include "generation/mensagempadrao.h"
#include "platform/db/dataset.h"
#include "platform/ui/callercontrols.h"

namespace {

void reopen(platform::db::Dataset* dataset) {
    if (!dataset) return;
    try {
        dataset->Close();
        dataset->Open();
    } catch (...) {
        // A list that cannot be refreshed must not stop the labels.
    }
}

using Passo = void (TGeraEtiquetaTesteira::*)();

// What of the caller's each step updates; the operator's message always has work.
struct Alvo {
    Passo passo;
    bool (*temAlvo)(const TEtiqueta& e);
};

const Alvo kAlvos[] = {
    {&TGeraEtiquetaTesteira::IniciarStatus, [](const TEtiqueta& e) { return e.BarraStatus != nullptr; }},
    {&TGeraEtiquetaTesteira::AtualizarStatus, [](const TEtiqueta& e) { return e.BarraStatus != nullptr; }},
    {&TGeraEtiquetaTesteira::IniciarBarraProgresso, [](const TEtiqueta& e) { return e.BarraProgressao != nullptr; }},
    {&TGeraEtiquetaTesteira::AvancarBarraProgresso, [](const TEtiqueta& e) { return e.BarraProgressao != nullptr; }},
    {&TGeraEtiquetaTesteira::AtualizarRastreabilidade, [](const TEtiqueta& e) { return e.Q_Rastreabilidade != nullptr; }},
    {&TGeraEtiquetaTesteira::AtualizarResumo, [](const TEtiqueta& e) { return e.Q_Resumo != nullptr; }},
    {&TGeraEtiquetaTesteira::AtualizarPallet, [](const TEtiqueta& e) { return e.Q_BuscaPallet != nullptr; }},
    {&TGeraEtiquetaTesteira::AtualizarSaldoProducao, [](const TEtiqueta& e) { return e.Q_SaldoProducao != nullptr; }},
    {&TGeraEtiquetaTesteira::MostrarConfirmaPesagem, [](const TEtiqueta& e) { return e.pnlConfirmaPesagem != nullptr; }},
    {&TGeraEtiquetaTesteira::OcultarConfirmaPesagem, [](const TEtiqueta& e) { return e.pnlConfirmaPesagem != nullptr; }},
};

}  // namespace

// A step with nothing to update need not wait for the GUI thread, which may be busy
// handing over further requests (a pre-label window's print loop).
bool TGeraEtiquetaTesteira::passoTemTrabalho(void (TGeraEtiquetaTesteira::*passo)()) const {
    for (const Alvo& a : kAlvos) {
        if (a.passo == passo) return a.temAlvo(etiqueta);
    }
    return true;
}

void TGeraEtiquetaTesteira::IniciarStatus() {
    platform::ui::resetStatusBar(etiqueta.BarraStatus,
                                 QStringLiteral("Etiquetas : 1 de ") + QString::number(etiqueta.qtdEtiquetas));
}

void TGeraEtiquetaTesteira::IniciarBarraProgresso() {
    platform::ui::startGauge(etiqueta.BarraProgressao, etiqueta.qtdEtiquetas);
}

void TGeraEtiquetaTesteira::AvancarBarraProgresso() { platform::ui::advanceGauge(etiqueta.BarraProgressao); }

void TGeraEtiquetaTesteira::AtualizarStatus() {
    platform::ui::showStatusText(etiqueta.BarraStatus, QStringLiteral("Etiquetas Impressas: ") +
                                                           QString::number(etiqueta.iteracaoEtiquetas) +
                                                           QStringLiteral(" de ") + QString::number(etiqueta.qtdEtiquetas));
}

void TGeraEtiquetaTesteira::AtualizarRastreabilidade() { reopen(etiqueta.Q_Rastreabilidade); }

void TGeraEtiquetaTesteira::AtualizarResumo() { reopen(etiqueta.Q_Resumo); }

void TGeraEtiquetaTesteira::AtualizarPallet() {
    platform::db::Dataset* pallet = etiqueta.Q_BuscaPallet;
    if (!pallet) return;
    try {
        pallet->Close();
    } catch (...) {
        return;
    }
    try {
        pallet->Open();
    } catch (...) {
        ExibirMensagemPadrao(QStringLiteral("Problemas com a impressão da Etiqueta Pallet!"), 20, true);
    }
}

void TGeraEtiquetaTesteira::AtualizarSaldoProducao() {
    platform::db::Dataset* saldo = etiqueta.Q_SaldoProducao;
    if (!saldo) return;
    try {
        // A list that is closed (this step closes an empty one) has no current row to
        // read: the step fails and the list stays closed.
        if (!saldo->Active()) return;
        const QString codigo =
            saldo->IsEmpty() ? QString() : saldo->FieldByName(QStringLiteral("CODIGO_PRODUTO")).AsString();
        saldo->Close();
        saldo->Open();
        if (!codigo.isEmpty()) saldo->Locate(QStringLiteral("CODIGO_PRODUTO"), codigo);
        if (saldo->IsEmpty()) saldo->Close();
    } catch (...) {
    }
}

void TGeraEtiquetaTesteira::MostrarConfirmaPesagem() { platform::ui::showPanel(etiqueta.pnlConfirmaPesagem, true); }

void TGeraEtiquetaTesteira::OcultarConfirmaPesagem() { platform::ui::showPanel(etiqueta.pnlConfirmaPesagem, false); }

#include "generation/geraetiquetatesteira.h"

#include <chrono>
#include <optional>
#include <thread>

#include "generation/mensagempadrao.h"
#include "generation/printrun.h"
#include "generation/runscheduler.h"
#include "generation/secaoimpressao.h"
#include "host/sharedroutines.h"
#include "platform/core/exceptions.h"
#include "platform/core/numberformat.h"
#include "platform/core/text.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"

using platform::Variant;
using platform::db::Query;

TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(TEtiqueta& etq, bool etqInterna) : etiqueta(etq) {
    etiqueta.listaLoteAbate = std::move(etq.listaLoteAbate);
    if (etqInterna) {
        etiqueta.etiquetaInterna = true;
        quantidadeEtiquetasInternas = etiqueta.qtdEtiquetas;
        etiqueta.qtdEtiquetas = 1;
    } else {
        etiqueta.Q_ParametrosAdicionais = nullptr;
        etiqueta.atualizarQuantidadeEtiquetasInternasImpressas = false;
        etiqueta.etiquetaInterna = false;
    }
    dataBaseNameThread = etiqueta.dataBaseName.trimmed();
    if (dataBaseNameThread.isEmpty()) dataBaseNameThread = QStringLiteral("data_base");
}

TGeraEtiquetaTesteira::~TGeraEtiquetaTesteira() = default;

TGeraEtiquetaTesteira* TGeraEtiquetaTesteira::CriarEtq(TEtiqueta& etq, bool etqInterna) {
    auto* worker = new TGeraEtiquetaTesteira(etq, etqInterna);
    scheduleRun(
        [worker] {
            worker->Execute();
            delete worker;
        },
        worker->etiqueta.usaSpoolImpressora);
    return worker;
}

void TGeraEtiquetaTesteira::Execute() {
    std::optional<SecaoImpressaoLock> secao;
    if (!etiqueta.usaSpoolImpressora) secao.emplace(SecaoImpressao);
    PrintRun* const run = etiqueta.printRun.get();
    // A print order whose label failed already attempts no further label.
    const bool attempted = !run || run->goesOn();
    try {
        if (attempted) {
            PrepararGeracao();
            produceLabels();
        }
    } catch (const platform::SilentAbort&) {
    } catch (const std::exception& error) {
        // A run that ends on an error must never leave the operator believing the
        // labels were printed.
        try {
            tellFailure(QStringLiteral("Problemas na geração da etiqueta! ") + platform::CR + platform::messageOf(error), 12);
        } catch (...) {
        }
    } catch (...) {
    }
    const bool sent = attempted && etiquetaImpressa && failure_.isEmpty();
    recordOutcome(sent);
    if (run) run->report(etiqueta.printRunNumber, sent, failure_);
    FprocessoTerminado = true;
}

void TGeraEtiquetaTesteira::recordOutcome(bool sent) {
    if (!etiqueta.registrarResultado) return;
    try {
        etiqueta.registrarResultado(sent, bytesEnviados_, failure_);
    } catch (const std::exception& error) {
        const QString message = QStringLiteral("Não foi possível registrar o resultado da etiqueta: ") + platform::messageOf(error);
        if (etiqueta.printRun)
            etiqueta.printRun->notice(message);
        else
            showMessage(message, 20);
    }
}

void TGeraEtiquetaTesteira::PrepararGeracao() {
    FprocessoTerminado = false;
    etiqueta.iteracaoEtiquetas = 0;
    if (etiqueta.qtdEtiquetas <= 0) etiqueta.qtdEtiquetas = 1;
    runStep(&TGeraEtiquetaTesteira::IniciarStatus);
    runStep(&TGeraEtiquetaTesteira::IniciarBarraProgresso);
}

void TGeraEtiquetaTesteira::produceLabels() {
    using namespace std::chrono_literals;
    const int total = etiqueta.qtdEtiquetas;
    for (int i = 0; i < total; ++i) {
        if (terminated_) {
            FprocessoTerminado = true;
            return;
        }
        ++etiqueta.iteracaoEtiquetas;
        if (etiqueta.numeroCaixa.toUpper() != QLatin1String("ISENTO") &&
            (etiqueta.numeroCaixa.isEmpty() || etiqueta.iteracaoEtiquetas > 1)) {
            etiqueta.numeroCaixa = GerarNumeroCaixa();
        }
        validouEtq = true;
        loteEntradaDesfeito_ = false;
        loteAnteriorCancelado_ = false;
        etiqueta.retornoValidacaoTesteira = true;
        if (etiqueta.validaTesteira) ValidarEtiqueta();
        if (etiqueta.etiquetaRetornoMateriaPrima) {
            etiqueta.pesoRetornoMateriaPrima -= static_cast<double>(etiqueta.pesoLiquido);
            etiqueta.qtdeEtiquetaRetorno -= 1;
            if (!validouEtq) break;
        }
        if (validouEtq && etiqueta.geraLoteEntrada) {
            etiqueta.producao = 1;
            GravarLoteEntrada();
        }
        if (etiqueta.atualizaLoteAbate == 1) AtualizarLoteAbate();
        if (validouEtq && etiqueta.atualizaPrateleira) AtualizarPrateleira();
        if (validouEtq && etiqueta.imprimeTesteira) printLabel();
        etiqueta.retornoValidacaoTesteira = validouEtq;
        runStep(&TGeraEtiquetaTesteira::AvancarBarraProgresso);
        runStep(&TGeraEtiquetaTesteira::AtualizarStatus);
        runStep(&TGeraEtiquetaTesteira::AtualizarRastreabilidade);
        runStep(&TGeraEtiquetaTesteira::AtualizarResumo);
        {
            // May stop for the operator's message.
            const WaitingRun waiting;
            runStep(&TGeraEtiquetaTesteira::AtualizarPallet);
        }
        runStep(&TGeraEtiquetaTesteira::AtualizarSaldoProducao);
        if (validouEtq && (etiquetaImpressa || !etiqueta.imprimeTesteira)) {
            runStep(&TGeraEtiquetaTesteira::MostrarConfirmaPesagem);
            if (etiqueta.pnlConfirmaPesagem) std::this_thread::sleep_for(800ms);
            runStep(&TGeraEtiquetaTesteira::OcultarConfirmaPesagem);
        } else {
            etiqueta.retornoValidacaoTesteira = etiquetaImpressa;
        }
    }
}

// The main layout, then the secondary one; a second copy that did not print loses its mark.
void TGeraEtiquetaTesteira::printLabel() {
    if (etiqueta.seta2ViaImpressa) {
        markSecondCopy();
        logSecondCopy();
    }
    const bool impressa = ImprimirEtiqueta(false) && ImprimirEtiqueta(true);
    if (!impressa && etiqueta.seta2ViaImpressa) unmarkSecondCopy();
}

QString TGeraEtiquetaTesteira::GerarNumeroCaixa() {
    try {
        Query linha(dataBaseNameThread);
        linha.setSQLText(QStringLiteral(
            " select /*PRG #8214*/         lp.codigo_fabrica    from korva_pcp.linha_producao lp   where "
            "lp.id_linha_producao = :id_linha_producao "));
        linha.ParamByName(QStringLiteral("id_linha_producao")).setAsFloat(static_cast<double>(etiqueta.idLinhaProducao));
        linha.Open();
        etiqueta.codigoFabricaCodBar =
            linha.IsEmpty() ? QString() : linha.FieldByName(QStringLiteral("codigo_fabrica")).AsString();
    } catch (...) {
        // The factory code stays as it was.
    }
    try {
        const Variant empresa = BuscaCampo(QStringLiteral("KORVA_PCP.LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
                                           QStringLiteral("ID_LINHA_PRODUCAO"), {},
                                           Variant(static_cast<double>(etiqueta.idLinhaProducao)));
        Query parametros(dataBaseNameThread);
        parametros.setSQLText(QStringLiteral(
            " select /*PRG #8214*/ p.*,         e.sif,         p.imprime_empresa    from "
            "korva_pcp.parametro_numero_etiqueta p,         korva_fis.empresa e   where p.codigo_empresa = "
            "e.codigo_empresa      and e.codigo_empresa = :codigo_empresa "));
        parametros.ParamByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa.toNumber());
        parametros.Open();
        QString formato;
        double imprimeEmpresa = 0;
        if (!parametros.IsEmpty()) {
            formato = parametros.FieldByName(QStringLiteral("formato_numero_caixa")).AsString();
            imprimeEmpresa = parametros.FieldByName(QStringLiteral("imprime_empresa")).AsFloat();
        }
        const double n = ProximaSequencia(QStringLiteral("KORVA_PCP.SQ_NUMERO_CAIXA"));
        QString numero = platform::formatFloat(formato.isEmpty() ? QStringLiteral("00000000") : formato, n);
        if (imprimeEmpresa == 1) {
            numero += platform::formatFloat(QStringLiteral("000"), Variant(etiqueta.codigoFabricaCodBar).toNumber());
        }
        return numero;
    } catch (...) {
        return {};
    }
}

void TGeraEtiquetaTesteira::runStep(void (TGeraEtiquetaTesteira::*passo)()) {
    if (!passoTemTrabalho(passo)) return;
    platform::ui::runOnMainThread([this, passo] { (this->*passo)(); });
}

void TGeraEtiquetaTesteira::MostrarMensagem() {
    ExibirMensagemPadrao(mensagemSincronizada, tamanhoFonteMsg, disparaSomErro);
}

void TGeraEtiquetaTesteira::tellFailure(const QString& mensagem, int tamanhoFonte) {
    if (!etiqueta.printRun) {
        showMessage(mensagem, tamanhoFonte);
        return;
    }
    // Marks the failure as a shown message does: the sending steps return it.
    disparaSomErro = true;
    if (failure_.isEmpty()) failure_ = mensagem;
}

void TGeraEtiquetaTesteira::showMessage(const QString& mensagem, int tamanhoFonte) {
    mensagemSincronizada = mensagem;
    tamanhoFonteMsg = tamanhoFonte;
    disparaSomErro = true;
    const WaitingRun waiting;
    runStep(&TGeraEtiquetaTesteira::MostrarMensagem);
}

#pragma once

#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <optional>

#include "labels/etiqueta.h"
#include "platform/print/printjob.h"

class SpoolFile;

namespace platform::db {
class Dataset;
}

// The generation worker: copies a label request and, on a worker thread of its own
// scheduling, numbers, prints and reports each label of it. It frees itself when its
// run ends; the caller never waits for it and never touches it again.
class TGeraEtiquetaTesteira {
public:
    // Copies the request and starts the run. The request's slaughter-lot list moves to
    // the worker: the caller's request holds none afterwards.
    static TGeraEtiquetaTesteira* CriarEtq(TEtiqueta& etq, bool etqInterna);
    static TGeraEtiquetaTesteira* CriarEtq(TEtiqueta&& etq, bool etqInterna) { return CriarEtq(etq, etqInterna); }
    // Copies the request without starting a run (a run's stages on their own).
    TGeraEtiquetaTesteira(TEtiqueta& etq, bool etqInterna);
    TGeraEtiquetaTesteira(TEtiqueta&& etq, bool etqInterna) : TGeraEtiquetaTesteira(etq, etqInterna) {}

    bool validouEtq = false;
    bool etiquetaImpressa = false;
    bool Impressaodll = false;
    QString mensagemSincronizada;
    int tamanhoFonteMsg = 0;
    bool disparaSomErro = false;
    int quantidadeEtiquetasInternas = 0;
    TEtiqueta etiqueta;
    QString dataBaseNameThread;
    std::atomic<bool> FprocessoTerminado{false};

    // The run; called on the worker's thread.
    void Execute();
    // Asks a running worker to stop before its next label.
    void Terminate() { terminated_ = true; }

    QString GerarNumeroCaixa();
    void GravarLoteEntrada();
    void AtualizarLoteAbate();
    bool AtualizarPrateleira();
    void CancelarLoteEntrada(const QString& motivo);
    void MarcarRegistroAbate(TEtiqueta etq);
    void markSecondCopy();
    void logSecondCopy();
    void unmarkSecondCopy();
    // Checks the current label; clears validouEtq and tells the operator when it fails.
    void ValidarEtiqueta();
    bool ImprimirEtiqueta(bool secundaria);
    bool EnviarArquivoPorta(const QString& arquivo, const QString& porta);
    int EnviarArquivoSpool(const QString& arquivo, const QString& impressora);

    // Screen steps: each runs on the GUI thread while the worker waits.
    void IniciarStatus();
    void IniciarBarraProgresso();
    void AvancarBarraProgresso();
    void AtualizarStatus();
    void AtualizarRastreabilidade();
    void AtualizarResumo();
    void AtualizarPallet();
    void AtualizarSaldoProducao();
    void MostrarConfirmaPesagem();
    void OcultarConfirmaPesagem();
    void MostrarMensagem();

    // Shows a message to the operator (with the error sound) and waits until closed.
    void showMessage(const QString& mensagem, int tamanhoFonte);
    // A label that did not go out: told to the print order it belongs to, which reports
    // its run once, or else shown at once.
    void tellFailure(const QString& mensagem, int tamanhoFonte);
    // Hands the request's outcome to its caller's record, if it keeps one.
    void recordOutcome(bool sent);

    ~TGeraEtiquetaTesteira();

private:
    void PrepararGeracao();
    void produceLabels();
    void runStep(void (TGeraEtiquetaTesteira::*passo)());
    bool passoTemTrabalho(void (TGeraEtiquetaTesteira::*passo)()) const;
    void printLabel();
    // The box record's parts (GravarLoteEntrada).
    void inserirLoteEntrada();
    bool cancelarLoteAnterior();
    void vincularEtiquetasInternas();
    void gravarProducaoAutomatica();
    // The older-layout road of the print stage and its spool file.
    bool imprimirLayoutAntigo(platform::db::Dataset& cabecalho, double idLayout, const QString& id);
    void fecharSpool(SpoolFile& arquivo, const QString& direto, bool& printed);
    bool enviarSpool(const SpoolFile* arquivo);
    // Print-file delivery of bytes in hand (EnviarArquivoPorta, EnviarArquivoSpool).
    bool enviarConteudoPorta(const QByteArray& bytes, const QString& porta);
    int enviarConteudoSpool(const QByteArray& bytes, const QString& titulo, const QString& impressora);
    int entregarNaFila(const QString& impressora,
                       const std::function<std::optional<platform::print::JobFailure>(const QString&)>& entrega);
    // Undoes the label, shows the failure and ends the run.
    [[noreturn]] void falhaLoteEntrada(const QString& codigo, const std::exception& error);

    // The current label was taken back already (CancelarLoteEntrada).
    bool loteEntradaDesfeito_ = false;
    // The current label cancelled the box it replaces, so its undo must restore it.
    bool loteAnteriorCancelado_ = false;

    std::atomic<bool> terminated_{false};
    // Why the label of a print order did not go out.
    QString failure_;
    // The bytes the port took for this request's labels.
    qint64 bytesEnviados_ = 0;
};

#pragma once

#include <QString>
#include <atomic>

#include "labels/etiqueta.h"

// The generation worker: copies a label request and, on a worker thread of its own
// scheduling, numbers, prints and reports each label of it. It frees itself when its
// run ends; the caller never waits for it and never touches it again.
class TGeraEtiquetaTesteira {
public:
    // Copies the request and starts the run.
    static TGeraEtiquetaTesteira* CriarEtq(const TEtiqueta& etq, bool etqInterna);
    // Copies the request without starting a run (a run's stages on their own).
    TGeraEtiquetaTesteira(const TEtiqueta& etq, bool etqInterna);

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

    ~TGeraEtiquetaTesteira();

private:
    void PrepararGeracao();
    void produceLabels();
    void stageUnavailable(const QString& etapa);
    void runStep(void (TGeraEtiquetaTesteira::*passo)());

    std::atomic<bool> terminated_{false};
};

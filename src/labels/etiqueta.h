#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/variant.h"

class QProgressBar;
class QStatusBar;
class QTimer;
class QWidget;
class PrintRun;

namespace platform::db {
class Dataset;
}

// Pieces of a box per slaughter lot.
class TLoteAbate {
public:
    platform::Variant idLoteAbate;
    platform::Variant quantidadePeca;
};

// The slaughter lots of a box: text items with their attached lot objects. Handed over
// with the request to the worker, which owns and frees it.
struct LoteAbateList {
    struct Item {
        QString text;
        std::unique_ptr<TLoteAbate> lote;
    };
    std::vector<Item> items;
};

// The owner of a request's slaughter-lot list. The list travels by move only: a copy
// of a request carries no list, so two copies can never free it twice.
class LoteAbateListPtr {
public:
    LoteAbateListPtr() = default;
    explicit LoteAbateListPtr(std::unique_ptr<LoteAbateList> list) : list_(std::move(list)) {}
    LoteAbateListPtr(const LoteAbateListPtr&) {}
    LoteAbateListPtr& operator=(const LoteAbateListPtr& other) {
        if (this != &other) list_.reset();
        return *this;
    }
    LoteAbateListPtr(LoteAbateListPtr&&) noexcept = default;
    LoteAbateListPtr& operator=(LoteAbateListPtr&&) noexcept = default;

    LoteAbateList* get() const { return list_.get(); }
    LoteAbateList* operator->() const { return list_.get(); }
    explicit operator bool() const { return list_ != nullptr; }
    void reset() { list_.reset(); }

private:
    std::unique_ptr<LoteAbateList> list_;
};

// The label request: a window fills it and hands it to a generation worker, which
// works on its own copy. References point at the caller's objects and may be null.
struct TEtiqueta {
    QProgressBar* BarraProgressao = nullptr;
    QStatusBar* BarraStatus = nullptr;
    platform::db::Dataset* Q_Rastreabilidade = nullptr;
    platform::db::Dataset* Q_Resumo = nullptr;
    platform::db::Dataset* Q_BuscaPallet = nullptr;
    platform::db::Dataset* Q_SaldoProducao = nullptr;
    int iteracaoEtiquetas = 0;
    bool geraLoteEntrada = false;
    bool geraProducaoAutomatica = false;
    bool validaTesteira = false;
    bool seta2ViaImpressa = false;
    platform::Variant idMotivoSegundaVia;
    bool validaPcPrdRastreabilidade = false;
    bool atualizaPrateleira = false;
    bool usaSpoolImpressora = false;
    bool imprimeTesteira = false;
    bool utilizaRendimento = false;
    bool OrdemProducaoGenerica = false;
    bool retornoValidacaoTesteira = false;
    int qtdEtiquetas = 0;
    bool validaQtdMinima = false;
    int qtdPcMinima = 0;
    bool validaQtdMaxima = false;
    int qtdPcMaxima = 0;
    bool validaPesoMinimoMaximo = false;
    long double pesoMinimo = 0;
    long double pesoMaximo = 0;
    bool ImprimePallet = false;
    double PreEtiquetaID = 0;
    double PreEtiquetaQtdePecas = 0;
    QString PreEtiquetasLeitura;
    platform::Variant idLoteEntradaGerado;
    QString origemProcessoLinha;
    QString operacaoProcessoTela;
    double sequencialProduto = 0;
    QString codigoProduto;
    QString unidadeMedidaProduto;
    QString tipoPrateleira;
    QString portaImpressora;
    int qtdPC = 0;
    bool validaTara = false;
    long double tara = 0;
    long double taraEmbalagem = 0;
    long double taraCaixa = 0;
    bool validaPeso = false;
    long double pesoLiquido = 0;
    long double pesoBruto = 0;
    platform::DateTime dataProducao;
    platform::DateTime dataImpressa;
    bool validarDataValidade = false;
    platform::DateTime dataValidade;
    platform::Variant dataAbate;
    platform::Variant dataCongelamento;
    platform::Variant sexo;
    int producao = 0;
    int reimpressao = 0;
    int reprocessamento = 0;
    int reclassificacao = 0;
    double tipoMovimento = 0;
    QString especieMovimento;
    QString numeroCaixa;
    QString codigoSif;
    double numeroLote = 0;
    double idParametroLote = 0;
    platform::Variant idLocalProducao;
    platform::Variant tipoEmbalagem;
    platform::Variant idOrdemVenda;
    platform::Variant sequencialPedido;
    platform::Variant idTabelaPcp;
    platform::Variant idItemTabelaPcp;
    platform::Variant idLoteAnteriorRep;
    QString cracha;
    platform::Variant idCarcacaPesagem;
    platform::Variant idLoteEntrada;
    int banda = 0;
    long double idLinhaProducao = 0;
    platform::Variant codigoEmpresa;
    bool validaIdiomaProduto = false;
    platform::Variant idIdioma;
    double idLayoutImpressao = 0;
    double idLayoutImpressaoSecundaria = 0;
    bool imprimeCodigoFabricaCodBar = false;
    QString codigoFabricaCodBar;
    QString sqlFixaImpressao;
    platform::Variant codigoCliente;
    platform::Variant codigoProdutoSimilar;
    platform::Variant sequencialProdutoSimilar;
    platform::Variant idPallet;
    platform::Variant idGancheira;
    qint16 atualizaLoteAbate = 0;
    QString nomeTerminal;
    LoteAbateListPtr listaLoteAbate;
    double pesoPadraoReal = 0;
    bool utilizaProcessoProducao = false;
    double idProcesso = 0;
    QString agruparProcesso;
    QWidget* pnlConfirmaPesagem = nullptr;
    QTimer* TimerConfirmaPesagem = nullptr;
    double qtdeVara = 0;
    double idRecipienteIndustrial = 0;
    double taraTotalVara = 0;
    double pesoRecipiente = 0;
    platform::db::Dataset* Q_EtiquetaInterna = nullptr;
    QString rastreabilidade;
    platform::db::Dataset* Q_ParametrosAdicionais = nullptr;
    bool etiquetaInterna = false;
    bool atualizarQuantidadeEtiquetasInternasImpressas = false;
    QString dataBaseName;
    bool setaImpressaoClassificacaoFinalRastreabilidade = false;
    QString codigoBarrasEtiquetaInterna;
    platform::Variant idRecepcaoOrigem;
    platform::Variant idRastreioOrigem;
    bool etiquetaRetornoMateriaPrima = false;
    double pesoRetornoMateriaPrima = 0;
    double qtdeEtiquetaRetorno = 0;
    // The window's print order this label belongs to and its number there; none for
    // requests of other callers, whose failures the worker shows itself.
    std::shared_ptr<PrintRun> printRun;
    int printRunNumber = -1;
    // Runs on the worker once the label's outcome is known, before the window learns
    // it: sent or not, the bytes the port took, the failure's own message. A failure to
    // record is told on its own; it never makes a sent label unsent.
    std::function<void(bool enviada, qint64 bytes, const QString& mensagem)> registrarResultado;
};

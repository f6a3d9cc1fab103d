#include <functional>

#include "generation/geraetiquetatesteira.h"
#include "generation/saldorastreioorigem.h"
#include "generation/validationstatements.h"
#include "host/sharedroutines.h"
#include "platform/core/dateformat.h"
#include "platform/core/exceptions.h"
#include "platform/core/numberformat.h"
#include "platform/core/text.h"
#include "platform/db/query.h"

using platform::CR;
using platform::DateTime;
using platform::Variant;
using platform::db::Query;

namespace {

QString numero(double value) { return platform::floatToText(value); }
QString numero(long double value) { return platform::floatToText(static_cast<double>(value)); }
QString numero(int value) { return QString::number(value); }

// Label request validation on the worker's copy of the request. Each failed check clears
// validouEtq and shows one message; later checks guarded by validouEtq skip themselves.
class Validacao {
public:
    explicit Validacao(TGeraEtiquetaTesteira& worker) : w_(worker), e_(worker.etiqueta) {}

    void run() {
        servidor_ = DataHoraServidor();
        pecasRastreadas();
        if (e_.origemProcessoLinha == QLatin1String("T")) {
            codigoFabrica();
        } else if (e_.operacaoProcessoTela != QLatin1String("RE") && e_.operacaoProcessoTela != QLatin1String("RP")) {
            ordem();
        }
        dataProducao();
        dataValidade();
        rendimento();
        rastreioOrigem();
        if (w_.validouEtq && e_.etiquetaRetornoMateriaPrima) ordemIniciada();
        saldoRetorno();
    }

private:
    void falhar(const QString& mensagem, int tamanhoFonte) {
        w_.validouEtq = false;
        w_.showMessage(mensagem, tamanhoFonte);
    }

    void pecasRastreadas() {
        if (!e_.validaPcPrdRastreabilidade) return;
        try {
            Query q(w_.dataBaseNameThread);
            q.setSQLText(validationsql::kPecasRestantes);
            q.ParamByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(e_.codigoProduto);
            q.ParamByName(QStringLiteral("ID_ITEM_TABELA_PCP")).setAsFloat(e_.idItemTabelaPcp.toNumber());
            q.Open();
            const double restante = q.FieldByName(QStringLiteral("QUANTIDADE_PC_RESTANTE")).AsFloat();
            const auto mensagem = [restante](int informada) {
                return QStringLiteral("Rastreabilidade Ativada para esta OP!") + CR + CR +
                       QStringLiteral("Quantidade de Peças informada (") + numero(informada) +
                       QStringLiteral(") ultrapassou a quantidade restante possível(") + numero(restante) +
                       QStringLiteral(") em Relação a Matéria Prima que Entrou na Produção!");
            };
            if (e_.etiquetaRetornoMateriaPrima && restante < e_.qtdEtiquetas) {
                falhar(mensagem(e_.qtdEtiquetas), 18);
            } else if (restante < e_.qtdPC) {
                falhar(mensagem(e_.qtdPC), 18);
            }
        } catch (...) {
            w_.validouEtq = false;
        }
    }

    void codigoFabrica() {
        if (w_.validouEtq && e_.imprimeCodigoFabricaCodBar && e_.codigoFabricaCodBar.isEmpty()) {
            falhar(QStringLiteral("É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de Produção! "
                                  "Linha código => ") +
                       numero(e_.idLinhaProducao),
                   20);
        }
    }

    static Variant buscaOuNulo(const std::function<Variant()>& busca) {
        try {
            return busca();
        } catch (...) {
            return Variant::null();
        }
    }

    void ordem() {
        const Variant ordem = buscaOuNulo([this] {
            return BuscaCampo(QStringLiteral("KORVA_PCP.TABELA_PCP"), QStringLiteral("ID_TABELA_PCP"),
                              QStringLiteral("ID_TABELA_PCP"), {}, e_.idTabelaPcp);
        });
        const Variant lote = buscaOuNulo([this] {
            return BuscaCampo(QStringLiteral("KORVA_PCP.PARAMETRO_LOTE"), QStringLiteral("Numero_Lote"),
                              QStringLiteral("Numero_Lote"), {}, Variant(e_.numeroLote));
        });
        verificacoesSimples(ordem, lote);
        situacaoItem();
        quantidadeOrdemGenerica();
        idiomaProduto();
        faixaPeso();
    }

    void verificacoesSimples(const Variant& ordem, const Variant& lote) {
        struct Verificacao {
            bool falha;
            QString mensagem;
            int tamanhoFonte;
        };
        const Verificacao verificacoes[] = {
            {ordem.isEmpty(), QStringLiteral("Ordem de Produção não informada!") + CR + QStringLiteral("É necessário Informar!"), 24},
            {lote.isEmpty(), QStringLiteral("Informe o Lote!"), 35},
            {e_.codigoProduto.trimmed().isEmpty(), QStringLiteral("Informe o Produto!"), 35},
            {e_.qtdPC == 0, QStringLiteral("Informe a Quantidade de Peças!"), 35},
            {e_.validaTara && e_.tara < 0, QStringLiteral("Tara inválida, não pode ser negativa!"), 30},
            {e_.validaPeso && e_.pesoLiquido == 0, QStringLiteral("Peso inválido!") + CR + QStringLiteral("Peso 0(zerado)!"), 30},
            {e_.validaQtdMinima && e_.qtdPC < e_.qtdPcMinima,
             QStringLiteral("Quantidade inferior à quantidade mínima exigida para cada caixa!") + CR +
                 QStringLiteral("( Mínimo: ") + numero(e_.qtdPcMinima) + QStringLiteral(" )"),
             20},
            {e_.validaQtdMaxima && e_.qtdPC > e_.qtdPcMaxima,
             QStringLiteral("Quantidade superior à quantidade máxima permitida para cada caixa! ( Máximo: ") +
                 numero(e_.qtdPcMaxima) + QStringLiteral(" )"),
             20},
        };
        for (const Verificacao& v : verificacoes) {
            if (w_.validouEtq && v.falha) falhar(v.mensagem, v.tamanhoFonte);
        }
    }

    void situacaoItem() {
        if (!w_.validouEtq) return;
        QString situacao;
        double produzida = 0;
        try {
            Query q(w_.dataBaseNameThread);
            q.setSQLText(validationsql::kItem);
            q.ParamByName(QStringLiteral("id_item_tabela_pcp")).setAsFloat(e_.idItemTabelaPcp.toNumber());
            q.ParamByName(QStringLiteral("codigo_produto")).setAsString(e_.codigoProduto);
            q.Open();
            situacao = q.FieldByName(QStringLiteral("situacao")).AsString();
            produzida = q.FieldByName(QStringLiteral("quantidade_produzida")).AsFloat();
        } catch (const std::exception& error) {
            falhar(platform::messageOf(error), 12);
            return;
        }
        if (situacao == QLatin1String("P")) {
            falhar(QStringLiteral("Item em Pausa!"), 35);
        } else if (situacao == QLatin1String("C")) {
            falhar(QStringLiteral("Item já concluído!"), 35);
        } else if (produzida > 0) {
            falhar(QStringLiteral("Operação não permitida! Já existe lançamento de produção manual para este produto ") +
                       e_.codigoProduto + QStringLiteral(" e OP ") + e_.idTabelaPcp.toText() + QStringLiteral(" !"),
                   18);
        }
    }

    void quantidadeOrdemGenerica() {
        if (!w_.validouEtq || !e_.OrdemProducaoGenerica) return;
        try {
            Query q(w_.dataBaseNameThread);
            q.setSQLText(validationsql::kTotalOrdem);
            q.ParamByName(QStringLiteral("id_tabela_pcp")).setAsFloat(e_.idTabelaPcp.toNumber());
            q.ParamByName(QStringLiteral("id_item_tabela_pcp")).setAsFloat(e_.idItemTabelaPcp.toNumber());
            q.ParamByName(QStringLiteral("codigo_produto")).setAsString(e_.codigoProduto);
            q.Open();
            if (q.FieldByName(QStringLiteral("situacao")).AsString() != QLatin1String("A")) return;
            const bool retorno = e_.etiquetaRetornoMateriaPrima;
            const double total =
                e_.unidadeMedidaProduto == QLatin1String("U")
                    ? q.FieldByName(QStringLiteral("quantidade")).AsFloat() + (retorno ? e_.qtdEtiquetas : 1)
                    : q.FieldByName(QStringLiteral("peso")).AsFloat() +
                          (retorno ? e_.pesoRetornoMateriaPrima : static_cast<double>(e_.pesoLiquido));
            if (total <= q.FieldByName(QStringLiteral("quantidade_produzir")).AsFloat()) return;
            Query concluir(w_.dataBaseNameThread);
            concluir.setSQL(validationsql::kConcluirItem);
            concluir.ParamByName(QStringLiteral("id_item_tabela_pcp")).setAsFloat(e_.idItemTabelaPcp.toNumber());
            concluir.ParamByName(QStringLiteral("sequencial_produto")).setAsFloat(e_.sequencialProduto);
            concluir.ExecSQL();
            if (retorno) falhar(QStringLiteral("Peso do retorno Matéria-Prima, ultrapassou o item programado na OP!"), 35);
        } catch (...) {
            // A failed look-up or update leaves the box to the other checks.
        }
    }

    void idiomaProduto() {
        if (!w_.validouEtq || !e_.validaIdiomaProduto) return;
        const Variant descricao = buscaOuNulo([this] {
            // An id written with the database's decimal point, whatever the locale.
            return BuscaCampo(QStringLiteral("KORVA_VEN.PRODUTO_PCP"), QStringLiteral("DESCRICAO"),
                              QStringLiteral("SEQUENCIAL_PRODUTO"),
                              QStringLiteral("ID_IDIOMA = ") + QString::number(e_.idIdioma.toNumber(), 'g', 15),
                              Variant(e_.sequencialProduto));
        });
        if (descricao.isEmpty()) falhar(QStringLiteral("Idioma não cadastrado para o produto selecionado!"), 20);
    }

    void faixaPeso() {
        if (!w_.validouEtq || !e_.validaPesoMinimoMaximo) return;
        if (e_.pesoLiquido > e_.pesoMaximo || e_.pesoLiquido < e_.pesoMinimo) {
            const QString figura = QStringLiteral("0.000 Kg");
            falhar(QStringLiteral("Peso inválido!") + CR + QStringLiteral("Deve estar entre ") +
                       platform::formatFloat(figura, static_cast<double>(e_.pesoMinimo)) + QStringLiteral(" e ") +
                       platform::formatFloat(figura, static_cast<double>(e_.pesoMaximo)),
                   23);
        }
    }

    void dataProducao() {
        if (!w_.validouEtq || !e_.validarDataValidade) return;
        try {
            Query q(w_.dataBaseNameThread);
            q.setSQLText(validationsql::kDiasFuturosEstoque);
            q.ParamByName(QStringLiteral("codigo_produto")).setAsString(e_.codigoProduto);
            q.Open();
            if (q.IsEmpty()) return;
            const qint64 dias = q.FieldByName(QStringLiteral("dias_futuros_estoque")).AsInteger();
            const DateTime limite(servidor_.wholeDays().days() + static_cast<double>(dias));
            if (e_.dataProducao.wholeDays() > limite) {
                falhar(QStringLiteral("Data de Produção(") + platform::formatDate(e_.dataProducao) +
                           QStringLiteral(") inválida!!") + CR +
                           QStringLiteral("A maior data possível setada nos parâmetros de Materiais (parâmetro "
                                          "\"Dias Futuro Estoque\") é ") +
                           platform::formatDate(limite) + QStringLiteral(".") + CR +
                           QStringLiteral("Altere o parâmetro ou modifique a data de produção na Ordem de Produção."),
                       20);
            }
        } catch (...) {
            // Without the look-ahead the production date is not limited.
        }
    }

    void dataValidade() {
        if (w_.validouEtq && e_.dataValidade < servidor_) {
            falhar(QStringLiteral("Data de Validade(") + platform::formatDate(e_.dataValidade) +
                       QStringLiteral(") inválida!!"),
                   20);
        }
    }

    // Whether production control started the order; a failed look-up refuses nothing.
    void ordemIniciada() {
        QString situacao;
        try {
            Query q(w_.dataBaseNameThread);
            q.setSQLText(validationsql::kSituacaoOrdem);
            q.ParamByName(QStringLiteral("id_tabela_pcp")).setAsFloat(e_.idTabelaPcp.toNumber());
            q.Open();
            situacao = q.FieldByName(QStringLiteral("situacao")).AsString();
        } catch (...) {
            return;
        }
        if (situacao != QLatin1String("Iniciada"))
            falhar(QStringLiteral("Ordem de Produção não Iniciada pelo Controle de Produção!"), 25);
    }

    void rendimento() {
        if (!w_.validouEtq || !e_.utilizaRendimento || e_.origemProcessoLinha != QLatin1String("D")) return;
        if (e_.operacaoProcessoTela != QLatin1String("RE")) ordemIniciada();
        if (!w_.validouEtq || e_.producao != 1) return;
        bool cadastrado = true;
        try {
            Query q(w_.dataBaseNameThread);
            q.setSQLText(validationsql::kParametroRendimento);
            q.ParamByName(QStringLiteral("sequencial_produto")).setAsFloat(e_.sequencialProduto);
            q.Open();
            cadastrado = !q.IsEmpty();
        } catch (...) {
            return;
        }
        if (!cadastrado) {
            falhar(QStringLiteral("Rendimento ativado!!!") + CR + QStringLiteral("Produto ") + e_.codigoProduto.trimmed() +
                       QStringLiteral(" não possui \"parâmetro de rendimento\" cadastrado.") + CR +
                       QStringLiteral("Processo abortado!"),
                   25);
        }
    }

    // Database errors here leave the stage.
    void rastreioOrigem() {
        if (!w_.validouEtq || e_.idRastreioOrigem.isEmpty()) return;
        const TRastreioOrigem saldo = SaldoRastreioOrigem(e_.idRastreioOrigem.toNumber());
        if (saldo.unidadeMedida.toUpper() != QLatin1String("KG")) return;
        const bool insuficiente = e_.etiquetaRetornoMateriaPrima
                                      ? saldo.saldoProduzir < e_.pesoRetornoMateriaPrima
                                      : static_cast<double>(e_.pesoLiquido) > saldo.saldoProduzir;
        if (!insuficiente) return;
        const QString figura = QStringLiteral("#####0.00");
        falhar(QStringLiteral("Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: ") +
                   platform::formatFloat(figura, saldo.pesoRecepcionado) + QStringLiteral(" Kg, Quantidade Produzida ") +
                   platform::formatFloat(figura, saldo.pesoProduzido) + QStringLiteral(" Kg. Ordem de Recebimento ") +
                   numero(saldo.idOrdemRecebimento) + QStringLiteral(" de ") + platform::formatDate(saldo.dataRecebimento) +
                   QStringLiteral(" ID. Rastreio: ") + numero(saldo.idRastreioOrigem),
               18);
    }

    void saldoRetorno() {
        if (!e_.etiquetaRetornoMateriaPrima) return;
        try {
            Query q(w_.dataBaseNameThread);
            q.setSQLText(validationsql::kSaldoRetorno);
            q.ParamByName(QStringLiteral("ID_TABELA_PCP")).setAsFloat(e_.idTabelaPcp.toNumber());
            q.ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setAsFloat(e_.sequencialProduto);
            q.Open();
            if (q.IsEmpty()) return;
            const double saldo = q.FieldByName(QStringLiteral("SALDO_RETORNO")).AsFloat();
            if (saldo - e_.pesoRetornoMateriaPrima >= 0) return;
            falhar(QStringLiteral("Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é "
                                  "necessário que exista ao menos ") +
                       platform::formatFloat(QStringLiteral("#,##0.000"), e_.pesoRetornoMateriaPrima - saldo) +
                       QStringLiteral("Kg lançados na Entrada da Produção !"),
                   25);
        } catch (...) {
            // Without the balance the return is not limited.
        }
    }

    TGeraEtiquetaTesteira& w_;
    TEtiqueta& e_;
    DateTime servidor_;
};

}  // namespace

void TGeraEtiquetaTesteira::ValidarEtiqueta() { Validacao(*this).run(); }

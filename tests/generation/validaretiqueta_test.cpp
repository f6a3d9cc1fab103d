/*
 * Runs labels through the validation stage and compares the outcome flag and the operator's
 * messages with what is expected. Each entry of cases() changes the passing label from valid(), on
 * a demo plant opened afresh, and validate() calls ValidarEtiqueta directly. The modal answerer
 * set in SetUp collects the messages in place of the operator. A test calls openPlant() first,
 * since it creates the database and sets gClockOfDay, on which the times of day rest. Further
 * tests cover what the stage writes to the plant, the balance of a traced item, and whole workers
 * that store and print.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <functional>

#include "generation/geraetiquetatesteira.h"
#include "generation/mensagempadrao.h"
#include "generation/saldorastreioorigem.h"
#include "hostdb/demoplant.h"
#include "labels/enginesuite.h"
#include "labels/layoutdatabase.h"
#include "platform/core/formatsettings.h"
#include "platform/ui/backgroundwork.h"
#include "platform/ui/modal.h"
#include "support/qstringprinter.h"
#include "support/tcplistener.h"

using platform::DateTime;
using platform::Variant;
using testsupport::LayoutDatabase;
namespace demo = hostdb::demo;

namespace {

// One message window as the operator would see it. Equality covers the text, the font size and the
// sound flag, so comparing vectors checks the number and order of messages too. PrintTo gives a
// failed comparison a readable form with the size and the text.
struct Message {
    QString text;
    int size = 0;
    bool sound = false;
    friend bool operator==(const Message&, const Message&) = default;
    friend void PrintTo(const Message& m, std::ostream* os) { *os << m.size << " " << m.text.toStdString(); }
};

const QString CR = QStringLiteral("\r");
// Midnight at the start of the day, so fractions added to it are times of day. In the look-ahead
// cases + 2.9 is late on the second day ahead and still passes, while + 3 is the start of the
// third day and is refused.
const DateTime kToday = DateTime::fromDate(QDate::currentDate());

// The plant clock's time of day as a fraction of the day: noon on the embedded engine,
// the real time on the server. Cases of "earlier" and "later today" stay on their side
// of it at any hour.
double gClockOfDay = 0.5;
// Halfway between midnight and the plant clock; laterToday() is halfway between the clock and the
// next midnight. With the clock at noon they give 0.25 and 0.75, with the clock at 0.9 they give
// 0.45 and 0.95.
DateTime earlierToday() { return DateTime(kToday.days() + gClockOfDay / 2); }
DateTime laterToday() { return DateTime(kToday.days() + (gClockOfDay + 1) / 2); }

QString date(int daysFromToday) { return QDate::currentDate().addDays(daysFromToday).toString(QStringLiteral("dd/MM/yyyy")); }

// A demo plant whose server clock reads noon today (on the embedded engine), and the
// operator's messages.
class Validation : public testsupport::EngineSuite {
protected:
    void SetUp() override {
        EngineSuite::SetUp();
        // The expected messages hold numbers such as 1.250,500Kg and 500,00 Kg, so the separators
        // are fixed here and do not depend on the machine's locale.
        platform::FormatSettings settings;
        settings.decimalSeparator = QLatin1Char(',');
        settings.thousandSeparator = QLatin1Char('.');
        platform::setFormatSettings(settings);
        platform::ui::setModalAnswerer([this](const platform::ui::ModalRequest& r) -> std::optional<int> {
            auto* window = qobject_cast<TF_MensagemPadrao*>(r.window);
            // Copied while the window exists, since the comparison comes after the stage has
            // returned.
            messages.push_back({window->lblMsg->text(), window->lblMsg->font().pointSize(), window->DisparaSomErro});
            return 1;
        });
    }
    // The answerer holds a pointer to this fixture, so it has to go before the fixture does.
    void TearDown() override { platform::ui::setModalAnswerer(nullptr); }

    void openPlant() {
        // The assignment alone would build the new plant while the old one still exists, because
        // its right-hand side is evaluated first.
        base.reset();  // one alias Data_Base at a time
        base = std::make_unique<LayoutDatabase>(GetParam());
        // The test server's clock is its own: there the cases run at the time of day it is.
        if (GetParam() == platform::db::Engine::Embedded) {
            // The skew is the distance from now to noon today: at 09:00 it is 0.5 - 0.375 = 0.125
            // days, three hours forward.
            base->db->setServerClockSkew(kToday.days() + 0.5 - DateTime::now().days());
            gClockOfDay = 0.5;
        } else {
            gClockOfDay = DateTime::now().days() - kToday.days();
        }
    }

    // A box of picanha on the conveyor line's programme that passes every check.
    static TEtiqueta valid() {
        // The values leave room around the limits so that a case can break one rule at a time: 10
        // pieces lie within 5 to 20, 20 kg within 15 to 25, and the expiry is 30 days ahead. The
        // limits have their own flags, so a case that must go past one limit to reach another
        // check can switch the first one off.
        TEtiqueta e;
        e.validaTesteira = true;
        e.validaPcPrdRastreabilidade = true;
        e.qtdEtiquetas = 1;
        e.codigoProduto = QString::fromLatin1(demo::kProductPicanhaCode);
        e.sequencialProduto = demo::kProductPicanha;
        e.unidadeMedidaProduto = QStringLiteral("KG");
        e.idTabelaPcp = demo::kProgrammeConveyorToday;
        e.idItemTabelaPcp = 5011.0;
        e.origemProcessoLinha = QStringLiteral("D");
        e.idLinhaProducao = demo::kLineConveyor;
        e.imprimeCodigoFabricaCodBar = true;
        e.codigoFabricaCodBar = QStringLiteral("7");
        // The lot is the day written as one number, year first; a lot of 1 is refused as missing.
        e.numeroLote = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toDouble();
        e.qtdPC = 10;
        e.validaTara = true;
        e.tara = 0.85L;
        e.validaPeso = true;
        // Just what the traced item has left, 500 kg received less 480 kg produced. A case with a
        // heavier box clears idRastreioOrigem unless it is about that balance.
        e.pesoLiquido = 20;
        e.validaQtdMinima = true;
        e.qtdPcMinima = 5;
        e.validaQtdMaxima = true;
        e.qtdPcMaxima = 20;
        e.validaPesoMinimoMaximo = true;
        e.pesoMinimo = 15;
        e.pesoMaximo = 25;
        e.validarDataValidade = true;
        e.dataProducao = kToday;
        e.dataValidade = DateTime(kToday.days() + 30);
        e.validaIdiomaProduto = true;
        e.idIdioma = demo::kLanguagePortuguese;
        e.utilizaRendimento = true;
        e.producao = 1;
        e.OrdemProducaoGenerica = true;
        e.idRastreioOrigem = demo::kTracedItemKg;
        return e;
    }

    // Validates as the worker does for one label; the outcome is validouEtq.
    bool validate(TEtiqueta e) {
        TGeraEtiquetaTesteira worker(e, false);
        // Set before the call, so a false result comes from the stage itself.
        worker.validouEtq = true;
        worker.ValidarEtiqueta();
        return worker.validouEtq;
    }

    std::unique_ptr<LayoutDatabase> base;
    std::vector<Message> messages;
};

// Expected messages carry sound = true, so a refusal shown without asking for the error sound
// fails the comparison.
Message msg(const QString& text, int size) { return {text, size, true}; }

// One row of the table: the change made to the passing label, the expected outcome, the messages
// in order, and statements that prepare the plant. A refused case may expect no message, as with
// an error of the pieces check, or two, as with the failed return label.
struct Case {
    const char* name;
    std::function<void(TEtiqueta&)> request;
    bool valid;
    std::vector<Message> messages;
    std::vector<const char*> data = {};  // statements run on the demo plant first
};

// Switches off the check of remaining pieces in cases aimed at another one. With it on, a product
// without a remaining-pieces row is refused there, as the case for product 10002 shows.
void noPieceCheck(TEtiqueta& e) { e.validaPcPrdRastreabilidade = false; }

// A box on today's generic item 5023 (40 kg + 5 %, 25 kg stored).
void genericItem(TEtiqueta& e) {
    e.codigoProduto = QStringLiteral("20002");
    e.sequencialProduto = 1007;
    e.idTabelaPcp = 502.0;
    // The item may take 40 * 1.05 = 42 kg and already has 25, which leaves 17. A box of 17 kg
    // fits, the 20 kg of valid() goes past the quantity and closes the item, and a return of 17.5
    // kg is refused.
    e.idItemTabelaPcp = demo::kItemGeneric;
    e.validaPcPrdRastreabilidade = false;
    // Product 20002 has no yield parameter and order 502 has not started; cases further down turn
    // the flag on to meet those refusals.
    e.utilizaRendimento = false;
    e.idRastreioOrigem = Variant();
}

// A raw-material return label of picanha without the traced item.
void returnLabel(TEtiqueta& e) {
    // Picanha has 2,350 kg left to return. A request for 3,600.5 is 1,250.5 too much and one for
    // 2,400 is 50 too much, the figures the messages quote. In the exact case 2,349.9 has already
    // been returned and 0.1 remains; in binary doubles 2350 - 2349.9 comes out slightly below 0.1,
    // so a plain comparison of doubles would refuse a return that is expected to pass.
    e.etiquetaRetornoMateriaPrima = true;
    e.idRastreioOrigem = Variant();
}

// A box of contrafilé on today's cutting line, whose item 5031 counts the day's carcasses.
void piecesLineItem(TEtiqueta& e, int pieces) {
    e.codigoProduto = QStringLiteral("10003");
    e.sequencialProduto = 1003;
    e.idTabelaPcp = demo::kProgrammePiecesToday;
    e.idItemTabelaPcp = 5031.0;
    e.origemProcessoLinha = QStringLiteral("M");
    // The day's carcasses give 6 pieces, so 6 passes and 100 is refused with 6 as the rest. With a
    // traced sales order the count falls to 3, so 4 pieces are already too many.
    e.qtdPC = pieces;
    e.idRastreioOrigem = Variant();
}

// %1 takes the quantity asked for and %2 the pieces left. For a return label %1 is the number of
// labels, 30 in its case, and not the 10 pieces of the request.
const QString kPiecesExceeded = QStringLiteral(
    "Rastreabilidade Ativada para esta OP!\r\rQuantidade de Peças informada (%1) ultrapassou a quantidade restante "
    "possível(%2) em Relação a Matéria Prima que Entrou na Produção!");
const QString kNotStarted = QStringLiteral("Ordem de Produção não Iniciada pelo Controle de Produção!");

// The list is built before the loop opens the first plant. Times that depend on the plant clock
// must therefore be taken inside the request functions, which run after openPlant() has set
// gClockOfDay; the dates in the message texts are fixed while the list is built.
std::vector<Case> cases() {
    // One change can trip several checks, so a case takes the others out of the way. For example,
    // 24 pieces exceed the 23 that the raw material gives but also the box maximum of 20, so
    // validaQtdMaxima goes off; 21 pieces stay under 23, and there the box maximum answers. The
    // two cases that sit on the limits pass, which makes the limits inclusive.
    return {
        {"every check passes", [](TEtiqueta&) {}, true, {}},
        {"limits equal to the minimums pass",
         [](TEtiqueta& e) { e.qtdPC = 5; e.pesoLiquido = 15; e.tara = 0; }, true, {}},
        {"limits equal to the maximums pass",
         [](TEtiqueta& e) { e.qtdPC = 20; e.pesoLiquido = 25; e.idRastreioOrigem = Variant(); }, true, {}},
        // Traced input (remaining pieces: 24 deboned heads less one alcatra box of the group).
        {"pieces above what the raw material gives",
         [](TEtiqueta& e) { e.qtdPC = 24; e.validaQtdMaxima = false; }, false,
         {msg(kPiecesExceeded.arg(24).arg(23), 18)}},
        {"a return label compares its label count",
         [](TEtiqueta& e) { returnLabel(e); e.qtdEtiquetas = 30; }, false,
         {msg(kPiecesExceeded.arg(30).arg(23), 18)}},
        {"no remaining-pieces row fails any pieces",
         [](TEtiqueta& e) { e.codigoProduto = QStringLiteral("10002"); }, false,
         {msg(kPiecesExceeded.arg(10).arg(0), 18)}},
        {"an error of the pieces check fails silently",
         [](TEtiqueta& e) { e.idItemTabelaPcp = Variant::null(); }, false, {}},
        {"the slaughter day's carcasses give a piece line its pieces",
         [](TEtiqueta& e) { piecesLineItem(e, 6); }, true, {}},
        {"a second internal-market destination counts the day's carcasses once",
         [](TEtiqueta& e) { piecesLineItem(e, 100); }, false, {msg(kPiecesExceeded.arg(100).arg(6), 18)},
         {"insert into korva_pec.destino_abate (id_destino_abate, descricao, modelo_rastreabilidade, mercado_interno, "
          "tipo_destino) values (3, 'MERCADO INTERNO 2', 'N', 1, 'D')"}},
        {"only export-classified carcasses count for a traced sales order",
         [](TEtiqueta& e) { piecesLineItem(e, 4); }, false, {msg(kPiecesExceeded.arg(4).arg(3), 18)},
         {"insert into korva_pec.destino_abate (id_destino_abate, modelo_rastreabilidade) values (2, 'S')",
          "insert into korva_ven.ordem_venda (id_ordem_venda, id_destino_abate) values (901, 2)",
          "update korva_pcp.item_tabela_pcp set id_ordem_venda = 901 where id_item_tabela_pcp = 5031"}},
        // Simple checks.
        {"no production order",
         [](TEtiqueta& e) { e.idTabelaPcp = 999.0; }, false,
         {msg(QStringLiteral("Ordem de Produção não informada!\rÉ necessário Informar!"), 24)}},
        {"no lot", [](TEtiqueta& e) { e.numeroLote = 1; }, false, {msg(QStringLiteral("Informe o Lote!"), 35)}},
        {"no product",
         [](TEtiqueta& e) { noPieceCheck(e); e.codigoProduto = QStringLiteral("  "); }, false,
         {msg(QStringLiteral("Informe o Produto!"), 35)}},
        {"no pieces", [](TEtiqueta& e) { e.qtdPC = 0; }, false,
         {msg(QStringLiteral("Informe a Quantidade de Peças!"), 35)}},
        {"negative tare", [](TEtiqueta& e) { e.tara = -0.1L; }, false,
         {msg(QStringLiteral("Tara inválida, não pode ser negativa!"), 30)}},
        {"negative tare unchecked", [](TEtiqueta& e) { e.tara = -0.1L; e.validaTara = false; }, true, {}},
        {"zero weight", [](TEtiqueta& e) { e.pesoLiquido = 0; }, false,
         {msg(QStringLiteral("Peso inválido!\rPeso 0(zerado)!"), 30)}},
        {"zero weight unchecked",
         [](TEtiqueta& e) { e.pesoLiquido = 0; e.validaPeso = false; e.validaPesoMinimoMaximo = false; }, true, {}},
        {"fewer pieces than the minimum", [](TEtiqueta& e) { e.qtdPC = 4; }, false,
         {msg(QStringLiteral("Quantidade inferior à quantidade mínima exigida para cada caixa!\r( Mínimo: 5 )"), 20)}},
        {"more pieces than the maximum", [](TEtiqueta& e) { e.qtdPC = 21; }, false,
         {msg(QStringLiteral("Quantidade superior à quantidade máxima permitida para cada caixa! ( Máximo: 20 )"), 20)}},
        // Order item.
        {"item paused", [](TEtiqueta&) {}, false, {msg(QStringLiteral("Item em Pausa!"), 35)},
         {"update korva_pcp.item_tabela_pcp set situacao = 'P' where id_item_tabela_pcp = 5011"}},
        {"item concluded", [](TEtiqueta&) {}, false, {msg(QStringLiteral("Item já concluído!"), 35)},
         {"update korva_pcp.item_tabela_pcp set situacao = 'C' where id_item_tabela_pcp = 5011"}},
        {"manual production on the item", [](TEtiqueta&) {}, false,
         {msg(QStringLiteral("Operação não permitida! Já existe lançamento de produção manual para este produto "
                             "10001 e OP 501 !"),
              18)},
         {"update korva_pcp.item_tabela_pcp set quantidade_produzida = 3 where id_item_tabela_pcp = 5011"}},
        {"an error of the item look-up is shown with its own text",
         [](TEtiqueta& e) { noPieceCheck(e); e.idItemTabelaPcp = QStringLiteral("x"); }, false,
         {msg(QStringLiteral("Could not convert variant of type (UnicodeString) into type (Double)"), 12)}},
        // Generic order.
        {"a generic item below its quantity", [](TEtiqueta& e) { genericItem(e); e.pesoLiquido = 17; }, true, {}},
        {"a return that passes the generic item",
         [](TEtiqueta& e) {
             // 25 + 17.5 = 42.5 kg is more than the 42 allowed. A box that goes past the quantity
             // stays valid and closes the item, but a return is refused.
             genericItem(e); e.etiquetaRetornoMateriaPrima = true; e.pesoRetornoMateriaPrima = 17.5;
         }, false, {msg(QStringLiteral("Peso do retorno Matéria-Prima, ultrapassou o item programado na OP!"), 35)}},
        // Language, weight, dates.
        {"no description in the label's language", [](TEtiqueta& e) { e.idIdioma = 3.0; }, false,
         {msg(QStringLiteral("Idioma não cadastrado para o produto selecionado!"), 20)}},
        {"weight above the range",
         [](TEtiqueta& e) { e.pesoLiquido = 25.001L; e.idRastreioOrigem = Variant(); }, false,
         {msg(QStringLiteral("Peso inválido!\rDeve estar entre 15,000 Kg e 25,000 Kg"), 23)}},
        {"production on the last day of the look-ahead",
         [](TEtiqueta& e) { e.dataProducao = DateTime(kToday.days() + 2.9); }, true, {}},
        {"production beyond the look-ahead",
         [](TEtiqueta& e) { e.dataProducao = DateTime(kToday.days() + 3); }, false,
         {msg(QStringLiteral("Data de Produção(") + date(3) +
                  QStringLiteral(") inválida!!\rA maior data possível setada nos parâmetros de Materiais (parâmetro "
                                 "\"Dias Futuro Estoque\") é ") +
                  date(2) + QStringLiteral(".\rAltere o parâmetro ou modifique a data de produção na Ordem de Produção."),
              20)}},
        {"expiry earlier today", [](TEtiqueta& e) { e.dataValidade = earlierToday(); }, false,
         {msg(QStringLiteral("Data de Validade(") + date(0) + QStringLiteral(") inválida!!"), 20)}},
        {"expiry later today", [](TEtiqueta& e) { e.dataValidade = laterToday(); }, true, {}},
        // Line processes and screen operations.
        {"a T line checks neither order, lot nor product",
         [](TEtiqueta& e) {
             // On the D line of valid() a missing order, lot, product or piece count is refused;
             // here they are missing together and the label passes. validaQtdMinima is still on,
             // so the minimum of 5 pieces does not apply either.
             noPieceCheck(e); e.origemProcessoLinha = QStringLiteral("T"); e.idTabelaPcp = Variant::null();
             e.numeroLote = 0; e.codigoProduto.clear(); e.qtdPC = 0;
         }, true, {}},
        {"a T line still checks the expiry",
         [](TEtiqueta& e) {
             // The order is missing here too, yet the single message expected is about the expiry,
             // which lies one day back.
             noPieceCheck(e); e.origemProcessoLinha = QStringLiteral("T"); e.idTabelaPcp = Variant::null();
             e.dataValidade = DateTime(kToday.days() - 1);
         }, false, {msg(QStringLiteral("Data de Validade(") + date(-1) + QStringLiteral(") inválida!!"), 20)}},
        {"a T line without the factory code",
         [](TEtiqueta& e) { e.origemProcessoLinha = QStringLiteral("T"); e.codigoFabricaCodBar.clear(); }, false,
         {msg(QStringLiteral("É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de Produção! "
                             "Linha código => 1"),
              20)}},
        {"RP skips the order checks",
         [](TEtiqueta& e) { e.operacaoProcessoTela = QStringLiteral("RP"); e.numeroLote = 1; e.qtdPC = 21; }, true, {}},
        {"RP still checks that a D line's order started",
         [](TEtiqueta& e) {
             // genericItem() turns the yield flag off, and order 502 then passes in the cases
             // above. With the flag on again the order is refused as not started, even under RP.
             genericItem(e); e.utilizaRendimento = true; e.operacaoProcessoTela = QStringLiteral("RP");
         }, false, {msg(kNotStarted, 25)}},
        {"RE skips the started check but not the yield parameter",
         [](TEtiqueta& e) {
             // The same order 502 as in the RP case, but the started check is passed over and the
             // refusal comes from the yield parameter that product 20002 lacks.
             noPieceCheck(e); e.operacaoProcessoTela = QStringLiteral("RE"); e.idTabelaPcp = 502.0;
             e.codigoProduto = QStringLiteral("20002"); e.sequencialProduto = 1007;
         }, false,
         {msg(QStringLiteral("Rendimento ativado!!!\rProduto 20002 não possui \"parâmetro de rendimento\" "
                             "cadastrado.\rProcesso abortado!"),
              25)}},
        {"no yield parameter needed before production",
         [](TEtiqueta& e) {
             // The same sequencialProduto 1007 as in the case before, but with producao at 0
             // instead of the 1 from valid() the missing yield parameter is not reported.
             noPieceCheck(e); e.operacaoProcessoTela = QStringLiteral("RE"); e.sequencialProduto = 1007;
             e.producao = 0;
         }, true, {}},
        // Traced raw material (500 kg received, 480 kg produced).
        {"more than the traced item's balance",
         [](TEtiqueta& e) { e.pesoLiquido = 20.01L; }, false,
         {msg(QStringLiteral("Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: 500,00 Kg, Quantidade "
                             "Produzida 480,00 Kg. Ordem de Recebimento 701 de ") +
                  date(-1) + QStringLiteral(" ID. Rastreio: 7011"),
              18)}},
        {"a traced item in boxes is never refused", [](TEtiqueta& e) { e.idRastreioOrigem = demo::kTracedItemUnits; },
         true, {}},
        {"a traced item without boxes passes", [](TEtiqueta& e) { e.idRastreioOrigem = 7019.0; }, true, {},
         {"insert into korva_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto, "
          "sequencial_produto) values (7019, 701, 1013)"}},
        // Raw-material returns (2,350 kg left for picanha).
        {"a return within the balance", [](TEtiqueta& e) { returnLabel(e); e.pesoRetornoMateriaPrima = 2350; }, true, {}},
        {"a return of exactly the weight that remains",
         [](TEtiqueta& e) { returnLabel(e); e.pesoRetornoMateriaPrima = 0.1; }, true, {},
         {"insert into korva_pec.entrada_desossa_retorno (id_entrada_desossa_retorno, id_ordem_producao, "
          "peso_retorno) values (2, 803, 2349.9)"}},
        {"a return above the balance",
         [](TEtiqueta& e) { returnLabel(e); e.pesoRetornoMateriaPrima = 3600.5; }, false,
         {msg(QStringLiteral("Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é "
                             "necessário que exista ao menos 1.250,500Kg lançados na Entrada da Produção !"),
              25)}},
        {"a failed return label meets the balance check too",
         [](TEtiqueta& e) { returnLabel(e); e.qtdPC = 0; e.pesoRetornoMateriaPrima = 2400; }, false,
         {msg(QStringLiteral("Informe a Quantidade de Peças!"), 35),
          msg(QStringLiteral("Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é "
                             "necessário que exista ao menos 50,000Kg lançados na Entrada da Produção !"),
              25)}},
        {"a return label's order must have started, whatever the line",
         [](TEtiqueta& e) {
             // genericItem() has turned the yield flag off and the line is T, so neither of them
             // can be what calls for a started order; the return label itself does.
             genericItem(e); returnLabel(e); e.origemProcessoLinha = QStringLiteral("T");
         }, false, {msg(kNotStarted, 25)}},
    };
}

TEST_P(Validation, EachCheckPassesAndFails) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // A fresh plant for each case, because a case's statements and the stage itself change
        // rows: an item paused or closed by one case would spoil the ones after it.
        openPlant();
        for (const char* statement : c.data) base->exec(QString::fromUtf8(statement));
        TEtiqueta e = valid();
        c.request(e);
        messages.clear();
        EXPECT_EQ(validate(e), c.valid);
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_P(Validation, AGenericItemClosedByABoxRefusesTheNextLabel) {
    openPlant();
    TEtiqueta e = valid();
    genericItem(e);
    EXPECT_TRUE(validate(e));  // 25 + 20 kg > 42 kg: the item closes, the box stays valid
    EXPECT_TRUE(messages.empty());
    // The closing has to be in the database and not just in the worker, since the next label is
    // validated by a new worker that knows the item from its row.
    EXPECT_EQ(base->exec(QStringLiteral("select situacao from korva_pcp.item_tabela_pcp where id_item_tabela_pcp = 5023"))
                  .rows.at(0)
                  .at(0)
                  .toText(),
              QStringLiteral("C"));
    // The same request as before, now refused because of the stored state C.
    EXPECT_FALSE(validate(e));
    EXPECT_EQ(messages, std::vector<Message>{msg(QStringLiteral("Item já concluído!"), 35)});
}

// An error in the pieces check or in the item look-up ends as a refusal inside the stage, but one
// in the traced balance is thrown to the caller. Code that calls ValidarEtiqueta has to be ready
// for both.
TEST_P(Validation, AnErrorOfTheTracedBalanceLeavesTheStage) {
    openPlant();
    TEtiqueta e = valid();
    e.idRastreioOrigem = QStringLiteral("x");
    TGeraEtiquetaTesteira worker(e, false);
    worker.validouEtq = true;
    EXPECT_ANY_THROW(worker.ValidarEtiqueta());
}

TEST_P(Validation, TracedBalanceOfAReceptionItem) {
    openPlant();
    const TRastreioOrigem saldo = SaldoRastreioOrigem(demo::kTracedItemKg);
    EXPECT_EQ(saldo.idOrdemRecebimento, demo::kReception);
    EXPECT_EQ(saldo.idRastreioOrigem, demo::kTracedItemKg);
    EXPECT_EQ(saldo.dataRecebimento, DateTime(kToday.days() - 1));
    EXPECT_EQ(saldo.pesoRecepcionado, 500);
    EXPECT_EQ(saldo.pesoProduzido, 480);
    EXPECT_EQ(saldo.saldoProduzir, demo::kTracedBalance);
    EXPECT_EQ(saldo.unidadeMedida, QStringLiteral("KG"));
    // Ignored items and items without boxes give nothing.
    base->exec(QStringLiteral("update korva_pcp.recepcao_item_rastreado set ignorar_recepcao = 1"));
    const TRastreioOrigem ignorado = SaldoRastreioOrigem(demo::kTracedItemKg);
    // An id of 0 with an empty unit is how the caller recognises that there is no balance to
    // compare with.
    EXPECT_EQ(ignorado.idRastreioOrigem, 0);
    EXPECT_TRUE(ignorado.unidadeMedida.isEmpty());
}

// Counts the stored boxes with this number. count(*) returns one row even when nothing matches, so
// reading the first row needs no check.
double boxes(LayoutDatabase& base, const QString& numero) {
    return base
        .exec(QStringLiteral("select count(*) from korva_pcp.lote_entrada where numero_caixa = :n"),
              {{QStringLiteral("n"), platform::db::ftString, numero}})
        .rows.at(0)
        .at(0)
        .toNumber();
}

TEST_P(Validation, AWorkerStoresAndPrintsAValidLabelAndNothingOfAnInvalidOne) {
    openPlant();
    constexpr double kLayout = 900;
    // The layout prints nothing but the box number, so the bytes received tell which of the two
    // labels was printed.
    base->addLayout(kLayout, QStringLiteral("select :NUMERO_CAIXA NUMERO_CAIXA from dual"),
                    QStringLiteral("^XA^FD<<NUMERO_CAIXA>>^FS^XZ"));
    testsupport::TcpListener printer;
    TEtiqueta e = valid();
    e.geraLoteEntrada = true;
    e.imprimeTesteira = true;
    e.idLayoutImpressao = kLayout;
    e.portaImpressora = QStringLiteral("tcp://127.0.0.1:") + QString::number(printer.port());
    e.numeroCaixa = QStringLiteral("VALIDA");
    TEtiqueta invalid = e;
    // Copied once the printer and layout are set, so the two requests differ just in the box
    // number and in the 4 pieces, one below the minimum of 5.
    invalid.numeroCaixa = QStringLiteral("INVALIDA");
    invalid.qtdPC = 4;
    // The refused label goes first: the valid one must still be stored and printed after it.
    TGeraEtiquetaTesteira::CriarEtq(invalid, false);
    TGeraEtiquetaTesteira::CriarEtq(e, false);
    QElapsedTimer clock;
    clock.start();
    // The message of the refused label is answered on this thread, so events have to be handled
    // while waiting. The limit of 60 seconds turns a worker that hangs into a failed test.
    while (platform::ui::BackgroundWork::running() > 0 && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(platform::ui::BackgroundWork::running(), 0);
    const std::vector<QByteArray> printed = printer.waitForConnections(1);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], QByteArray("^XA^FDVALIDA^FS^XZ\r\n"));
    // Checked once both workers have ended, so a second connection from the refused label would be
    // counted here.
    EXPECT_EQ(printer.connectionCount(), 1u);
    EXPECT_EQ(messages, std::vector<Message>{msg(
                            QStringLiteral("Quantidade inferior à quantidade mínima exigida para cada caixa!\r( Mínimo: 5 )"), 20)});
    EXPECT_EQ(boxes(*base, QStringLiteral("VALIDA")), 1);
    EXPECT_EQ(boxes(*base, QStringLiteral("INVALIDA")), 0);
}

// Registers the tests above for the database engines; GetParam() gives openPlant() the engine of
// the current run.
PRELABEL_ON_EACH_ENGINE(Validation);

}  // namespace

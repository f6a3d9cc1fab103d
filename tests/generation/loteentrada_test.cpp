/*
 * Runs the stages of TGeraEtiquetaTesteira that store a box, place it on a shelf, book its
 * slaughter lots and take it back, then reads the tables to see what each stage left behind.
 * GravarLoteEntrada comes first: it puts the new box's key in etiqueta.idLoteEntradaGerado, and
 * the later stages and CancelarLoteEntrada work from that key. Most tests call the stages directly
 * on the test's own thread; one starts a whole run with CriarEtq and one lets several threads
 * compete for the shelf slots. Modal messages are answered by a handler that collects their texts,
 * so a test can also check what the operator was told. The tests are parameterised by database
 * engine.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "generation/geraetiquetatesteira.h"
#include "labels/enginesuite.h"
#include "labels/layoutdatabase.h"
#include "platform/core/exceptions.h"
#include "platform/db/query.h"
#include "platform/ui/backgroundwork.h"
#include "platform/ui/modal.h"

using platform::DateTime;
using platform::Variant;
using namespace platform::db;
using testsupport::LayoutDatabase;

namespace {

// Key of the box to be replaced. It is a double because it is bound as ftFloat. Several SQL texts
// below spell it out as 70001, so the constant and those texts must change together.
constexpr double kReplaced = 70001;
// Compared as a whole with the collected messages after the box number has filled %1, so the text
// must match the worker's to the letter.
const QString kShelfFull = QStringLiteral("Não há posição livre na prateleira para a caixa %1! A caixa não foi colocada em prateleira.");
// A whole number of days, so a fraction added to it is a time of that same day: 46000.75 is 18:00.
// A stored date whose time was cut off then equals kDay.days() exactly.
const DateTime kDay(46000.0);  // a day at midnight

// Fixture for tests that use one worker on one database. GoogleTest builds a new object for each
// test, so the message list starts empty every time.
class BoxRecords : public testsupport::EngineSuite {
protected:
    // The modal handler goes in after the base set-up. Without one, a stage that shows a message
    // would have nobody to answer it.
    void SetUp() override {
        EngineSuite::SetUp();
        platform::ui::setModalAnswerer([this](const platform::ui::ModalRequest& r) -> std::optional<int> {
            // Texts are kept in the order shown; tests check both their number and their wording.
            messages << r.text;
            return 1;
        });
    }
    // The handler captures this fixture, so it has to go before the object is destroyed.
    void TearDown() override { platform::ui::setModalAnswerer(nullptr); }

    // The plain label the tests start from; each test switches on only the follow-ups it needs.
    // The number passed in is what the tests later use to find the row.
    TEtiqueta request(const QString& numeroCaixa) const {
        TEtiqueta e;
        e.geraLoteEntrada = true;
        e.numeroCaixa = numeroCaixa;
        e.sequencialProduto = hostdb::demo::kProductPicanha;
        e.idLinhaProducao = hostdb::demo::kLineConveyor;
        e.codigoEmpresa = Variant(hostdb::demo::kCompany);
        e.pesoLiquido = 12.345L;
        e.qtdPC = 4;
        // 18:00 on kDay. The stored production date is expected to be 46000, not 46000.75.
        e.dataProducao = DateTime(kDay.days() + 0.75);
        e.producao = 1;
        return e;
    }

    // A worker whose stages run here, on the test's thread.
    std::unique_ptr<TGeraEtiquetaTesteira> worker(TEtiqueta& e) {
        auto w = std::make_unique<TGeraEtiquetaTesteira>(e, false);
        // No validation stage runs when a test calls the stages itself, so the flag is set by
        // hand.
        w->validouEtq = true;
        return w;
    }

    // Returns the first row only, or an empty vector when nothing matched. Callers either assert
    // that it is not empty before indexing, or use at(), which throws instead of reading past the
    // end.
    std::vector<Variant> row(const QString& sql, const std::vector<BindValue>& params = {}) {
        const ResultSet r = base.exec(sql, params);
        return r.rows.empty() ? std::vector<Variant>{} : r.rows.front();
    }
    // Meant for aggregate queries without a group by, which give one row even when nothing
    // matches. It takes no parameters, so keys have to be written into the text.
    qint64 count(const QString& sql) { return row(sql).at(0).toInteger(); }

    // Both flags start at 0, so a replacement shows as 1 and its undoing as 0 again. The weight of
    // 10.5 differs from the 12.345 in request(), which tells the old box's data from the new
    // one's.
    void addReplacedBox() {
        base.exec(QStringLiteral("insert into korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, "
                                 "sequencial_produto, peso, tipo_movimento, especie_movimento, reprocessamento, cancelado) "
                                 "values (:id, 'VELHA', trunc(sysdate), :p, 10.5, 1, 'E', 0, 0)"),
                  {{"id", ftFloat, kReplaced}, {"p", ftFloat, hostdb::demo::kProductPicanha}});
    }

    // The tests count whole tables and some drop one, so they depend on this database not carrying
    // rows over from another test.
    LayoutDatabase base{engine()};
    QStringList messages;
};

// Stores one box per case and compares the row column by column. The cases differ only in the
// value given to the two origin columns.
TEST_P(BoxRecords, TheBoxRowIsStoredAsTheColumnTableSays) {
    struct Case {
        const char* name;
        Variant recepcao;
        Variant esperado;
    };
    // A zero becomes null, the text "15" becomes the number 15, and a null stays null.
    const Case cases[] = {
        {"zero", Variant(0), Variant::null()},
        {"text", Variant(QStringLiteral("15")), Variant(15.0)},
        {"null", Variant::null(), Variant::null()},
    };
    for (const Case& c : cases) {
        // The case name doubles as the box number, which lets the select below find this case's
        // row among those already stored.
        TEtiqueta e = request(QString::fromLatin1(c.name));
        // Each date gets a time of day that must be dropped: day + 30.4 is read back as day + 30,
        // day - 2 + 0.6 as day - 2, and day + 1 + 0.1 as day + 1.
        e.dataValidade = DateTime(kDay.days() + 30.4);
        e.dataImpressa = DateTime(kDay.days() + 0.2);
        e.dataAbate = Variant(DateTime(kDay.days() - 2 + 0.6));
        e.dataCongelamento = Variant(DateTime(kDay.days() + 1 + 0.1));
        e.sexo = Variant(QStringLiteral("M"));
        // Given as text and expected back as the number 3.
        e.tipoEmbalagem = Variant(QStringLiteral("3"));
        e.utilizaProcessoProducao = true;
        e.idRecepcaoOrigem = c.recepcao;
        e.idRastreioOrigem = c.recepcao;
        auto w = worker(e);
        w->GravarLoteEntrada();
        const auto r = row(QStringLiteral("select id_lote_entrada, data_producao, data_validade, data_impressa, data_abate, "
                                          "data_congelamento, peso_padrao_real, id_processo, id_recipiente_industrial, "
                                          "id_recepcao_origem, id_rastreio_origem, tipo_embalagem, utiliza_processo_producao, "
                                          "quantidade, peso, sexo, producao from korva_pcp.lote_entrada where numero_caixa = :n"),
                           {{"n", ftString, QString::fromLatin1(c.name)}});
        ASSERT_FALSE(r.empty()) << c.name;
        // The key left in the worker must be that of the stored row, since every later stage
        // relies on it.
        EXPECT_EQ(r[0].toNumber(), w->etiqueta.idLoteEntradaGerado.toNumber());
        EXPECT_EQ(r[1].toNumber(), kDay.days());
        EXPECT_EQ(r[2].toNumber(), kDay.days() + 30);
        EXPECT_EQ(r[3].toNumber(), kDay.days());
        EXPECT_EQ(r[4].toNumber(), kDay.days() - 2);
        EXPECT_EQ(r[5].toNumber(), kDay.days() + 1);
        EXPECT_TRUE(r[6].isNull() && r[7].isNull() && r[8].isNull()) << "0 stores null";
        EXPECT_EQ(r[9], c.esperado) << c.name;
        EXPECT_EQ(r[10], c.esperado) << c.name;
        EXPECT_EQ(r[11].toNumber(), 3);
        EXPECT_EQ(r[12].toNumber(), 1);
        EXPECT_EQ(r[13].toNumber(), 4);
        // The request holds 12.345 as a long double while the column is read as a double, so the
        // comparison allows for the last few bits.
        EXPECT_DOUBLE_EQ(r[14].toNumber(), 12.345);
        EXPECT_EQ(r[15].toText(), QStringLiteral("M"));
        EXPECT_EQ(r[16].toNumber(), 1);
    }
    EXPECT_TRUE(messages.isEmpty());
}

// Replaces first a box that does not exist, then one that does. Both new boxes are stored, but
// only the second replacement may change or book anything.
TEST_P(BoxRecords, AReplacedBoxIsCancelledAndBookedOnlyWhenItExists) {
    addReplacedBox();
    // 70002 matches no row and 70001 is the box added above. The boxes are numbered NOVA70002 and
    // NOVA70001.
    for (const double replaced : {kReplaced + 1, kReplaced}) {
        TEtiqueta e = request(QStringLiteral("NOVA%1").arg(replaced));
        e.reprocessamento = 1;
        e.idLoteAnteriorRep = Variant(replaced);
        worker(e)->GravarLoteEntrada();
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.lote_entrada where numero_caixa like 'NOVA%'")), 2);
    const auto old = row(QStringLiteral("select reprocessamento, cancelado from korva_pcp.lote_entrada where id_lote_entrada = 70001"));
    EXPECT_EQ(old.at(0).toNumber(), 1);
    EXPECT_EQ(old.at(1).toNumber(), 1);
    // There is no where clause, so a row booked for the missing 70002 would show up here or in the
    // count at the end.
    const auto account = row(QStringLiteral("select id_lote_entrada, sequencial_produto, numero_caixa, peso, estorno, "
                                            "id_lote_entrada_origem from korva_pcp.conta_corrente_lote"));
    ASSERT_FALSE(account.empty());
    EXPECT_EQ(account[0].toNumber(), kReplaced);
    EXPECT_EQ(account[1].toNumber(), hostdb::demo::kProductPicanha);
    // Number and weight are those of the replaced box, VELHA and 10.5, not those of the box that
    // takes its place.
    EXPECT_EQ(account[2].toText(), QStringLiteral("VELHA"));
    EXPECT_EQ(account[3].toNumber(), 10.5);
    EXPECT_EQ(account[4].toText(), QStringLiteral("S"));
    EXPECT_EQ(account[5].toNumber(), kReplaced);
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.conta_corrente_lote")), 1);
}

// Checks two follow-ups of GravarLoteEntrada: linking the internal labels the request's query
// selects, and writing the automatic-production entry.
TEST_P(BoxRecords, InternalLabelsAndTheAutomaticProductionEntryFollowTheBox) {
    base.exec(QStringLiteral("insert into korva_pcp.etiqueta_interna (id_etiqueta_interna) values (1)"));
    base.exec(QStringLiteral("insert into korva_pcp.etiqueta_interna (id_etiqueta_interna) values (2)"));
    base.exec(QStringLiteral("insert into korva_pcp.etiqueta_interna (id_etiqueta_interna) values (3)"));
    // The request keeps only a pointer to this query, so it must outlive the worker. It is
    // declared before the worker and is therefore destroyed after it.
    Query internas;
    // Selects labels 1 and 2 and leaves out 3, which shows that the worker links only the labels
    // in the query and not every free one.
    internas.setSQLText(QStringLiteral("select id_etiqueta_interna ID, id_lote_entrada from korva_pcp.etiqueta_interna "
                                       "where id_etiqueta_interna < 3 order by 1"));
    internas.Open();
    TEtiqueta e = request(QStringLiteral("INT"));
    e.Q_EtiquetaInterna = &internas;
    e.geraProducaoAutomatica = true;
    // These values make up the stored text: "ABC", then 7 pieces written as 07, then 12.345
    // written as 12345g, giving ABC%07%12345g.
    e.PreEtiquetasLeitura = QStringLiteral("ABC");
    e.PreEtiquetaQtdePecas = 7;
    e.PreEtiquetaID = 555;
    e.idTabelaPcp = Variant(hostdb::demo::kProgrammeConveyorToday);
    auto w = worker(e);
    w->GravarLoteEntrada();
    const double box = w->etiqueta.idLoteEntradaGerado.toNumber();
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.etiqueta_interna where id_lote_entrada = %1").arg(box)), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.etiqueta_interna where id_lote_entrada is null")), 1);
    // The query was opened before the box existed, when the link column was still null. Reading
    // the box's key from it proves that the worker ran it again.
    ASSERT_TRUE(internas.Active()) << "reopened";
    EXPECT_EQ(internas.FieldByName(QStringLiteral("ID_LOTE_ENTRADA")).AsFloat(), box);

    const auto entry = row(QStringLiteral("select string_plc, mensagem_erro, id_pre_etiqueta, id_lote_entrada, data_producao, "
                                          "usuario_criacao, origem_automatica, id_tabela_pcp from korva_pcp.producao_automatica where id_lote_entrada = :box"),
                           {{"box", ftFloat, box}});
    ASSERT_FALSE(entry.empty());
    EXPECT_EQ(entry[0].toText(), QStringLiteral("ABC%07%12345g"));
    EXPECT_EQ(entry[1].toText(), QStringLiteral("Gerado Lote Entrada (Saída de Produção)"));
    EXPECT_EQ(entry[2].toNumber(), 555);
    EXPECT_EQ(entry[3].toNumber(), box);
    // Midnight here too, although the request was produced at 18:00.
    EXPECT_EQ(entry[4].toNumber(), kDay.days());
    EXPECT_EQ(entry[5].toText(), QStringLiteral("OPERADOR"));
    EXPECT_EQ(entry[6].toNumber(), 0);
    EXPECT_EQ(entry[7].toNumber(), hostdb::demo::kProgrammeConveyorToday);
}

// Makes the insert of the automatic-production entry fail after the box row is in, then checks the
// whole way back: box removed, reason recorded, one message shown, run ended.
TEST_P(BoxRecords, AFailedFollowUpTakesTheBoxBackThenReportsAndEndsTheRun) {
    // The automatic-production entry's key is taken already.
    const double taken = static_cast<double>(base.db->nextValue(QStringLiteral("korva_pcp.sq_producao_automatica"))) + 1;
    base.exec(QStringLiteral("insert into korva_pcp.producao_automatica (id_producao_automatica) values (:id)"),
              {{"id", ftFloat, taken}});
    TEtiqueta e = request(QStringLiteral("FALHA"));
    e.geraProducaoAutomatica = true;
    auto w = worker(e);
    // The exception ends the run without a second message, since the operator has already been
    // told.
    EXPECT_THROW(w->GravarLoteEntrada(), platform::SilentAbort);
    // An assertion and not an expectation, because the lines below index the first message.
    ASSERT_EQ(messages.size(), 1);
    const QString lead = QStringLiteral("Problemas ao gerar Etiqueta Testeira! ") + QChar(13);
    EXPECT_TRUE(messages[0].startsWith(lead)) << messages[0].toStdString();
    // The error's own text must follow the fixed opening and its carriage return.
    EXPECT_GT(messages[0].size(), lead.size());
    EXPECT_EQ(w->tamanhoFonteMsg, 12);
    EXPECT_TRUE(w->disparaSomErro);
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.lote_entrada where numero_caixa = 'FALHA'")), 0);
    const auto reason = row(QStringLiteral("select motivo, numero_caixa from korva_pcp.lote_entrada_nao_impressa"));
    ASSERT_FALSE(reason.empty());
    // The recorded reason is the message shown to the operator, with the prefix 05- in front.
    EXPECT_EQ(reason[0].toText(), QStringLiteral("05-") + messages[0]);
    // The mark is a session variable, so one left set would still hold for the next delete on this
    // connection.
    EXPECT_EQ(base.db->packageVariable(QStringLiteral("korva_pcp.pkg_lote_entrada.v_cancelando_impressao")).toNumber(), 0);
}

// The print stage may take a label back twice: the second time changes no data.
TEST_P(BoxRecords, ALabelIsTakenBackOnceEvenWhenAskedTwice) {
    addReplacedBox();
    // An account row of the replaced box booked earlier today by someone else.
    const double earlier = static_cast<double>(base.db->nextValue(QStringLiteral("korva_pcp.sq_conta_corrente_lote")));
    base.exec(QStringLiteral("insert into korva_pcp.conta_corrente_lote (id_conta_corrente_lote, id_lote_entrada, data_criacao) "
                             "values (:id, 70001, sysdate)"), {{"id", ftFloat, earlier}});
    // One shelf with a single slot, so the box can only go there.
    base.exec(QStringLiteral("insert into korva_pcp.prateleira values (1, 1, :p, 1)"),
              {{"p", ftFloat, hostdb::demo::kProductPicanha}});
    base.exec(QStringLiteral("insert into korva_pcp.item_prateleira values (1, 1, 1, null)"));
    TEtiqueta e = request(QStringLiteral("DESFAZ"));
    e.reprocessamento = 1;
    e.idLoteAnteriorRep = Variant(kReplaced);
    e.atualizaPrateleira = true;
    e.tipoPrateleira = QStringLiteral("P");
    auto w = worker(e);
    w->GravarLoteEntrada();
    ASSERT_TRUE(w->AtualizarPrateleira());
    const double box = w->etiqueta.idLoteEntradaGerado.toNumber();
    EXPECT_EQ(row(QStringLiteral("select id_lote_entrada from korva_pcp.item_prateleira")).at(0).toNumber(), box);
    // The row booked earlier plus the one this replacement booked.
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.conta_corrente_lote where id_lote_entrada = 70001")), 2);

    // The two reasons differ so that the checks below can tell which call wrote what.
    w->CancelarLoteEntrada(QStringLiteral("02-sem conteúdo"));
    w->CancelarLoteEntrada(QStringLiteral("04-Falha na impressão"));

    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.lote_entrada where numero_caixa = 'DESFAZ'")), 0);
    // The slot itself stays and is free again.
    EXPECT_TRUE(row(QStringLiteral("select id_lote_entrada from korva_pcp.item_prateleira")).at(0).isNull());
    const auto old = row(QStringLiteral("select reprocessamento, cancelado from korva_pcp.lote_entrada where id_lote_entrada = 70001"));
    EXPECT_EQ(old.at(0).toNumber(), 0);
    EXPECT_EQ(old.at(1).toNumber(), 0);
    // Only the row this label booked is gone.
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.conta_corrente_lote where id_lote_entrada = 70001")), 1);
    // Two rows had the same box and both were booked today, so they can be told apart only by
    // their own key.
    EXPECT_EQ(row(QStringLiteral("select id_conta_corrente_lote from korva_pcp.conta_corrente_lote")).at(0).toNumber(), earlier);
    const auto reason = row(QStringLiteral("select motivo, numero_caixa, id_lote_entrada from korva_pcp.lote_entrada_nao_impressa"));
    ASSERT_FALSE(reason.empty());
    // The first reason stays on record. The second call changes only the package variable, which
    // is checked last.
    EXPECT_EQ(reason[0].toText(), QStringLiteral("02-sem conteúdo"));
    EXPECT_EQ(reason[1].toText(), QStringLiteral("DESFAZ"));
    // The reason row keeps the key of a box that no longer exists.
    EXPECT_EQ(reason[2].toNumber(), box);
    EXPECT_EQ(base.db->packageVariable(QStringLiteral("korva_pcp.pkg_lote_entrada.v_motivo_nao_impressao")).toText(),
              QStringLiteral("04-Falha na impressão"));
}

// A label whose box never got stored takes back nothing: not the run's box printed
// before it, not the replaced box's account row booked by someone else.
TEST_P(BoxRecords, ALabelWhoseBoxWasNotStoredTakesNothingBack) {
    addReplacedBox();
    const double earlier = static_cast<double>(base.db->nextValue(QStringLiteral("korva_pcp.sq_conta_corrente_lote")));
    base.exec(QStringLiteral("insert into korva_pcp.conta_corrente_lote (id_conta_corrente_lote, id_lote_entrada, data_criacao) "
                             "values (:id, 70001, sysdate)"), {{"id", ftFloat, earlier}});
    // The first label replaces nothing, so the earlier account row is not touched by it.
    TEtiqueta e = request(QStringLiteral("PRIMEIRA"));
    auto w = worker(e);
    w->GravarLoteEntrada();
    const double printed = w->etiqueta.idLoteEntradaGerado.toNumber();

    // The next label replaces a box, and its insert fails: its key is taken already.
    const double taken = static_cast<double>(base.db->nextValue(QStringLiteral("korva_pcp.sq_lote_entrada"))) + 1;
    base.exec(QStringLiteral("insert into korva_pcp.lote_entrada (id_lote_entrada, numero_caixa) values (:id, 'OCUPADA')"),
              {{"id", ftFloat, taken}});
    // The same worker goes on to the next label, so its etiqueta still carries the first box's key
    // when the second store begins. Taking back by that leftover key would delete PRIMEIRA, which
    // is already printed.
    w->etiqueta.numeroCaixa = QStringLiteral("SEGUNDA");
    w->etiqueta.reprocessamento = 1;
    w->etiqueta.idLoteAnteriorRep = Variant(kReplaced);
    EXPECT_THROW(w->GravarLoteEntrada(), platform::SilentAbort);

    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.lote_entrada where numero_caixa = 'PRIMEIRA'")), 1);
    EXPECT_EQ(row(QStringLiteral("select id_lote_entrada from korva_pcp.lote_entrada where numero_caixa = 'PRIMEIRA'")).at(0).toNumber(),
              printed);
    // This row holds the very key the failed insert tried to use, so a take-back by the newly
    // drawn key would have deleted it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.lote_entrada where numero_caixa = 'OCUPADA'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.conta_corrente_lote where id_lote_entrada = 70001")), 1);
    const auto old = row(QStringLiteral("select reprocessamento, cancelado from korva_pcp.lote_entrada where id_lote_entrada = 70001"));
    // The second label asked for this box to be replaced, yet it stays uncancelled because the new
    // box never came into being.
    EXPECT_EQ(old.at(0).toNumber(), 0);
    EXPECT_EQ(old.at(1).toNumber(), 0);
}

// A box taken back takes what hangs on it: its pieces per slaughter lot, its
// automatic-production entry; its internal labels are free again.
TEST_P(BoxRecords, ABoxTakenBackLeavesNothingThatHungOnIt) {
    base.exec(QStringLiteral("insert into korva_pcp.etiqueta_interna (id_etiqueta_interna) values (1)"));
    Query internas;
    // No where clause is needed, as the table holds only the label inserted above.
    internas.setSQLText(QStringLiteral("select id_etiqueta_interna ID from korva_pcp.etiqueta_interna"));
    internas.Open();
    auto lista = std::make_unique<LoteAbateList>();
    auto lote = std::make_unique<TLoteAbate>();
    lote->idLoteAbate = Variant(41);
    lote->quantidadePeca = Variant(3);
    lista->items.push_back({QStringLiteral("41"), std::move(lote)});
    TEtiqueta e = request(QStringLiteral("PENDURADA"));
    e.Q_EtiquetaInterna = &internas;
    e.geraProducaoAutomatica = true;
    e.atualizaLoteAbate = 1;
    // The wrapper takes over the list. Copying a request does not copy it, so it has to be set on
    // the request that is handed to the worker.
    e.listaLoteAbate = LoteAbateListPtr(std::move(lista));
    auto w = worker(e);
    w->GravarLoteEntrada();
    // Runs after the store because the lot rows are written under the box's key.
    w->AtualizarLoteAbate();
    // QString::number writes up to six significant digits, so the text is exact for whole keys of
    // up to six digits.
    const QString box = QString::number(w->etiqueta.idLoteEntradaGerado.toNumber());
    const QString dependents[] = {
        QStringLiteral("select count(*) from korva_pcp.lote_entrada_lote_abate where id_lote_entrada = ") + box,
        QStringLiteral("select count(*) from korva_pcp.producao_automatica where id_lote_entrada = ") + box,
        QStringLiteral("select count(*) from korva_pcp.etiqueta_interna where id_lote_entrada = ") + box,
    };
    // Each dependent row must exist first, otherwise the zeros after the take-back would prove
    // nothing.
    for (const QString& sql : dependents) ASSERT_EQ(count(sql), 1) << sql.toStdString();
    w->CancelarLoteEntrada(QStringLiteral("04-Falha na impressão"));
    for (const QString& sql : dependents) EXPECT_EQ(count(sql), 0) << sql.toStdString();
    // Looks by lot and not by box, so pieces that merely lost their link to the box would still be
    // counted. The sum over no rows is null, hence the nvl.
    EXPECT_EQ(count(QStringLiteral("select nvl(sum(quantidade_peca), 0) from korva_pcp.lote_entrada_lote_abate where id_lote_abate = 41")), 0);
}

// A replacement that cancelled nothing (the box to replace has no product the join
// finds) restores nothing when its label is taken back: that box was cancelled and
// booked by someone else.
TEST_P(BoxRecords, UndoingAReplacementThatCancelledNothingLeavesTheOtherBoxAlone) {
    // Product 99999 is the one the join does not find. Both flags are already 1, so a wrong undo
    // would show as a 0.
    base.exec(QStringLiteral("insert into korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, "
                             "sequencial_produto, peso, tipo_movimento, especie_movimento, reprocessamento, cancelado) "
                             "values (:id, 'ALHEIA', trunc(sysdate), 99999, 10.5, 1, 'E', 1, 1)"),
              {{"id", ftFloat, kReplaced}});
    const double booked = static_cast<double>(base.db->nextValue(QStringLiteral("korva_pcp.sq_conta_corrente_lote")));
    base.exec(QStringLiteral("insert into korva_pcp.conta_corrente_lote (id_conta_corrente_lote, id_lote_entrada, data_criacao) "
                             "values (:id, 70001, sysdate)"), {{"id", ftFloat, booked}});
    TEtiqueta e = request(QStringLiteral("SUBSTITUTA"));
    e.reprocessamento = 1;
    e.idLoteAnteriorRep = Variant(kReplaced);
    auto w = worker(e);
    // The new box is stored all the same; only the cancelling and booking of the old one find
    // nothing to do.
    w->GravarLoteEntrada();
    w->CancelarLoteEntrada(QStringLiteral("04-Falha na impressão"));

    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.lote_entrada where numero_caixa = 'SUBSTITUTA'")), 0);
    const auto other = row(QStringLiteral("select reprocessamento, cancelado from korva_pcp.lote_entrada where id_lote_entrada = 70001"));
    // Still 1, unlike the undo of a replacement that did cancel its box, which sets both flags
    // back to 0.
    EXPECT_EQ(other.at(0).toNumber(), 1);
    EXPECT_EQ(other.at(1).toNumber(), 1);
    // This row was also booked today for the same box, so an undo going by box and day would
    // delete it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.conta_corrente_lote where id_lote_entrada = 70001")), 1);
}

TEST_P(BoxRecords, AFailingDeleteStillResetsTheCancellingMark) {
    TEtiqueta e = request(QStringLiteral("X"));
    // A label without a stored box takes nothing back, so a key is supplied by hand to make the
    // cancel reach its delete.
    e.idLoteEntradaGerado = Variant(1.0);
    auto w = worker(e);
    // Dropping the table makes the delete fail on every engine. The kind of exception is left open
    // below; what matters is that it gets out and the mark is still reset.
    base.exec(QStringLiteral("drop table korva_pcp.lote_entrada"));
    EXPECT_ANY_THROW(w->CancelarLoteEntrada(QStringLiteral("04-Falha na impressão")));
    EXPECT_EQ(base.db->packageVariable(QStringLiteral("korva_pcp.pkg_lote_entrada.v_cancelando_impressao")).toNumber(), 0);
}

// Two labels of one run: the pieces count once, for the first box; the caller's request
// gives its list up.
TEST_P(BoxRecords, TheSlaughterLotListServesTheFirstLabelOnly) {
    auto lista = std::make_unique<LoteAbateList>();
    // Lot 41 with 3 pieces and lot 42 with 5, so a doubled or swapped amount can be seen.
    for (const auto& [lote, pecas] : {std::pair{41, 3}, std::pair{42, 5}}) {
        auto item = std::make_unique<TLoteAbate>();
        item->idLoteAbate = Variant(lote);
        item->quantidadePeca = Variant(pecas);
        lista->items.push_back({QString::number(lote), std::move(item)});
    }
    TEtiqueta e = request(QStringLiteral("LOTE"));
    e.qtdEtiquetas = 2;
    e.atualizaLoteAbate = 1;
    e.listaLoteAbate = LoteAbateListPtr(std::move(lista));
    // A plain copy, made to show that the list stays with the original and two requests never hold
    // the same one.
    TEtiqueta copia = e;
    EXPECT_FALSE(copia.listaLoteAbate) << "a copy carries no list";
    // Starts the run in the background. The list must have left the request by the time the call
    // returns, before the run is waited for.
    TGeraEtiquetaTesteira::CriarEtq(e, false);
    EXPECT_FALSE(e.listaLoteAbate);
    while (platform::ui::BackgroundWork::running() > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    const ResultSet boxes = base.exec(QStringLiteral("select id_lote_entrada from korva_pcp.lote_entrada where numero_caixa = 'LOTE'"));
    // One row carries the request's own number even though two labels were asked for, and that
    // identifies the first box.
    ASSERT_EQ(boxes.rows.size(), 1u);
    const double first = boxes.rows[0][0].toNumber();
    const ResultSet lots = base.exec(QStringLiteral("select id_lote_entrada, id_lote_abate, quantidade_peca from "
                                                    "korva_pcp.lote_entrada_lote_abate order by 2"));
    // Two rows in the whole table: one per lot, not one per lot and label. Ordering by lot puts 41
    // before 42.
    ASSERT_EQ(lots.rows.size(), 2u);
    EXPECT_EQ(lots.rows[0][0].toNumber(), first);
    EXPECT_EQ(lots.rows[0][2].toNumber(), 3);
    EXPECT_EQ(lots.rows[1][0].toNumber(), first);
    EXPECT_EQ(lots.rows[1][1].toNumber(), 42);
    EXPECT_EQ(lots.rows[1][2].toNumber(), 5);
}

TEST_P(BoxRecords, PiecesOfALotAlreadyInTheBoxAreAddedAndASequenceValueIsTakenEachTime) {
    TEtiqueta e = request(QStringLiteral("SOMA"));
    // The key is set directly because only the lot stage is under test; no box row is stored for
    // it.
    e.idLoteEntradaGerado = Variant(5000.0);
    // The box already holds 2 pieces of lot 41. Adding the list's 3 must give 5 in this same row.
    base.exec(QStringLiteral("insert into korva_pcp.lote_entrada_lote_abate values (901, 5000, 41, 2)"));
    auto lista = std::make_unique<LoteAbateList>();
    auto item = std::make_unique<TLoteAbate>();
    item->idLoteAbate = Variant(41);
    item->quantidadePeca = Variant(3);
    lista->items.push_back({QStringLiteral("41"), std::move(item)});
    e.listaLoteAbate = LoteAbateListPtr(std::move(lista));
    auto w = worker(e);
    // If this returns n, the worker draws n + 1 although it only updates a row, and the last call
    // returns n + 2.
    const qint64 before = base.db->nextValue(QStringLiteral("korva_pcp.sq_lote_entrada_lote_abate"));
    w->AtualizarLoteAbate();
    // The stage uses the list up, so a second label handled by this worker would find none.
    EXPECT_FALSE(w->etiqueta.listaLoteAbate);
    EXPECT_EQ(row(QStringLiteral("select quantidade_peca from korva_pcp.lote_entrada_lote_abate where id_lote_entrada_lote_abate = 901")).at(0).toNumber(), 5);
    EXPECT_EQ(base.db->nextValue(QStringLiteral("korva_pcp.sq_lote_entrada_lote_abate")), before + 2);
}

// Adds empty shelves to the box fixture, so each test can follow which slot the next box gets.
class Shelves : public BoxRecords {
protected:
    // Two shelves of the product in corridor 1 (numbers 1 and 2), three positions each,
    // and a shelf of no product.
    void SetUp() override {
        // The base goes first, since it sets up the suite and the message handler these tests also
        // need.
        BoxRecords::SetUp();
        base.exec(QStringLiteral("insert into korva_pcp.prateleira values (1, 1, :p, 1)"), {{"p", ftFloat, hostdb::demo::kProductPicanha}});
        base.exec(QStringLiteral("insert into korva_pcp.prateleira values (2, 2, :p, 1)"), {{"p", ftFloat, hostdb::demo::kProductPicanha}});
        base.exec(QStringLiteral("insert into korva_pcp.prateleira values (3, 1, null, 1)"));
        // Slot ids run on across shelves: 1 to 3 on shelf 1, 4 to 6 on shelf 2, 7 to 9 on shelf 3.
        int id = 1;
        for (int shelf = 1; shelf <= 3; ++shelf) {
            for (int ordem = 1; ordem <= 3; ++ordem) {
                base.exec(QStringLiteral("insert into korva_pcp.item_prateleira values (%1, %2, %3, null)").arg(id++).arg(shelf).arg(ordem));
            }
        }
    }

    // Stores a box and places it; the slot's shelf and position.
    std::pair<int, int> place(const QString& numero, const QString& tipo = QStringLiteral("P")) {
        TEtiqueta e = request(numero);
        e.atualizaPrateleira = true;
        e.tipoPrateleira = tipo;
        auto w = worker(e);
        w->GravarLoteEntrada();
        // Expected to be true even when no slot was free: a full shelf is reported to the operator
        // but does not count as a failure.
        EXPECT_TRUE(w->AtualizarPrateleira());
        const auto r = row(QStringLiteral("select id_prateleira, ordem from korva_pcp.item_prateleira where id_lote_entrada = %1")
                               .arg(w->etiqueta.idLoteEntradaGerado.toNumber()));
        return r.empty() ? std::pair{0, 0} : std::pair{int(r[0].toInteger()), int(r[1].toInteger())};
    }
};

// Supplies the engines to run on. It may stand before the tests, as GoogleTest combines the two
// only when it registers them.
PRELABEL_ON_EACH_ENGINE(Shelves);

TEST_P(Shelves, FilledInIncreasingPositionThenTheLowestFreeOne) {
    // Six boxes fill shelf 1 and then shelf 2; the seventh, S6, gets nothing even though shelf 3
    // still has room.
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {0, 0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(place(QStringLiteral("S%1").arg(i)), expected[i]) << i;
    }
    // Type A goes to the shelf without a product, which type P passed over.
    EXPECT_EQ(place(QStringLiteral("A1"), QStringLiteral("A")), (std::pair{3, 1}));
    // Type X gets no slot and raises no message either, as the final check on the messages shows.
    EXPECT_EQ(place(QStringLiteral("X1"), QStringLiteral("X")), (std::pair{0, 0}));
    EXPECT_EQ(messages, QStringList{kShelfFull.arg(QStringLiteral("S6"))}) << "only the box that found the shelves full";
}

// The box at the top position sits in a slot whose id is not the shelf's highest (a slot
// added later, or one another station filled after this one judged the shelves not
// full): the next position does not exist, yet lower ones are free. The box takes the
// lowest free one, and nobody is told the shelf is full.
TEST_P(Shelves, AFreeSlotIsTakenWhereTheNextPositionDoesNotExist) {
    // Leaves shelf 1 as the product's only shelf, with slots 1 to 3.
    base.exec(QStringLiteral("delete from korva_pcp.item_prateleira where id_prateleira = 2"));
    EXPECT_EQ(place(QStringLiteral("S0")), (std::pair{1, 1}));
    // Slot 1 now has position 4 and holds a box, so the next position would be 5, which does not
    // exist. Positions 2 and 3 are free, and the box must get 2.
    base.exec(QStringLiteral("update korva_pcp.item_prateleira set ordem = 4 where id_item_prateleira = 1"));
    EXPECT_EQ(place(QStringLiteral("S1")), (std::pair{1, 2}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

// Box numbers repeat: each box goes to a slot of its own.
TEST_P(Shelves, TwoBoxesOfOneNumberTakeASlotEach) {
    EXPECT_EQ(place(QStringLiteral("ISENTO")), (std::pair{1, 1}));
    // If the slot were filled by box number, this call could pick up the first box again and leave
    // the second without a slot.
    EXPECT_EQ(place(QStringLiteral("ISENTO")), (std::pair{1, 2}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.lote_entrada where numero_caixa = 'ISENTO'")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(distinct id_lote_entrada) from korva_pcp.item_prateleira")), 2);
    EXPECT_TRUE(messages.isEmpty());
}

// Unlike a failed store, which shows a message and throws, a failed placement only returns false;
// the box is taken back in both cases.
TEST_P(Shelves, AFailedPlacementTakesTheBoxBackWithoutAMessage) {
    TEtiqueta e = request(QStringLiteral("FALHA"));
    e.atualizaPrateleira = true;
    e.tipoPrateleira = QStringLiteral("P");
    auto w = worker(e);
    w->GravarLoteEntrada();
    // Dropped after the store, so that only the placement fails.
    base.exec(QStringLiteral("drop table korva_pcp.prateleira"));
    EXPECT_FALSE(w->AtualizarPrateleira());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.lote_entrada where numero_caixa = 'FALHA'")), 0);
    // The prefix 01- marks the placement stage. at(0) throws if no reason was recorded at all.
    EXPECT_TRUE(row(QStringLiteral("select motivo from korva_pcp.lote_entrada_nao_impressa")).at(0).toText().startsWith(QStringLiteral("01-")));
}

// Three stations on one database place boxes of one number at once, more boxes than
// there are slots: each box is in exactly one slot, or its station is told there is none.
class ShelvesOfStations : public testsupport::EngineSuite {};

TEST_P(ShelvesOfStations, EveryBoxGetsOneSlotOrItsStationIsToldThereIsNone) {
    // 3 stations with 4 boxes each make 12 boxes for 10 slots, so exactly 2 must be told there is
    // no room.
    constexpr int kStations = 3;
    constexpr int kBoxes = 4;
    constexpr int kSlots = 10;
    hostdbtest::EngineDatabase databases;
    std::vector<std::shared_ptr<Connection>> connections;
    // Declared after the connections, so these are destroyed first, while the handles they were
    // given still exist.
    std::vector<std::unique_ptr<platform::db::Database>> aliases;
    for (int s = 0; s < kStations; ++s) {
        // Each station has a session of its own, so they really compete in the database instead of
        // taking turns on one connection.
        connections.push_back(databases.openSession(engine()));
        aliases.push_back(std::make_unique<platform::db::Database>(QStringLiteral("Estacao%1").arg(s)));
        aliases.back()->setHandle(connections.back()->handle());
    }
    Connection& c = *connections.front();
    c.execute(QStringLiteral("insert into korva_pcp.prateleira values (1, 1, 9999, 1)"));
    c.execute(QStringLiteral("insert into korva_pcp.prateleira values (2, 2, 9999, 1)"));
    for (int id = 1; id <= kSlots; ++id) {
        // Odd ids go to shelf 2 and even ones to shelf 1: id 1 is shelf 2, position 1; id 2 is
        // shelf 1, position 1; id 10 is shelf 1, position 5. That makes five slots on each shelf.
        c.execute(QStringLiteral("insert into korva_pcp.item_prateleira values (%1, %2, %3, null)").arg(id).arg(1 + id % 2).arg((id + 1) / 2));
    }
    for (int id = 1; id <= kStations * kBoxes; ++id) {
        // Keys 80001 to 80012, all under one number, so only the key tells the boxes apart.
        c.execute(QStringLiteral("insert into korva_pcp.lote_entrada (id_lote_entrada, numero_caixa) values (%1, 'ISENTO')").arg(80000 + id));
    }
    QStringList messages;
    // The list needs no lock, because the messages are handled on this thread and not by the
    // stations.
    platform::ui::setModalAnswerer([&messages](const platform::ui::ModalRequest& r) -> std::optional<int> {
        messages << r.text;
        return 1;
    });
    std::atomic<int> placed{0};
    std::atomic<int> running{kStations};
    std::vector<std::thread> threads;
    for (int s = 0; s < kStations; ++s) {
        // The station number is captured by value, since the loop changes it while threads are
        // starting. The counters are shared by reference and stay alive until the threads are
        // joined.
        threads.emplace_back([s, &placed, &running] {
            for (int b = 0; b < kBoxes; ++b) {
                TEtiqueta e;
                // The name selects the station's own alias and thereby its session.
                e.dataBaseName = QStringLiteral("Estacao%1").arg(s);
                e.atualizaPrateleira = true;
                e.tipoPrateleira = QStringLiteral("P");
                e.sequencialProduto = 9999;
                e.numeroCaixa = QStringLiteral("ISENTO");
                // Gives each station its own run of keys: station 0 has 80001 to 80004 and station
                // 2 ends at 80012. No box is placed twice.
                e.idLoteEntradaGerado = Variant(80000.0 + s * kBoxes + b + 1);
                TGeraEtiquetaTesteira w(e, false);
                if (w.AtualizarPrateleira()) ++placed;
            }
            // Comes last in the thread, as the main thread stops handling messages once this
            // reaches 0.
            --running;
        });
    }
    // The stations' messages are shown on this thread.
    while (running > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Joined only after the loop above. A station showing a message needs this thread to process
    // events, so joining earlier could wait for ever.
    for (auto& t : threads) t.join();
    // The handler refers to a local list, so it must go before the test returns.
    platform::ui::setModalAnswerer(nullptr);
    EXPECT_EQ(placed, kStations * kBoxes) << "a full shelf is no failure";
    const ResultSet taken = c.execute(QStringLiteral(
        "select count(*), count(distinct id_lote_entrada) from korva_pcp.item_prateleira where id_lote_entrada is not null"));
    // Ten filled slots with ten different boxes: no slot was left empty and no box got two.
    EXPECT_EQ(taken.rows[0][0].toInteger(), kSlots);
    EXPECT_EQ(taken.rows[0][1].toInteger(), kSlots);
    // 12 - 10 = 2 messages. They are identical because all the boxes share one number, so the
    // order in which the stations fail does not matter.
    EXPECT_EQ(messages, QStringList(kStations * kBoxes - kSlots, kShelfFull.arg(QStringLiteral("ISENTO"))));
}

PRELABEL_ON_EACH_ENGINE(ShelvesOfStations);

// Shows how MarcarRegistroAbate picks its rows by badge and slaughter day, and when it sets the
// second-copy mark instead of only the printed one.
TEST_P(BoxRecords, BadgeMarks) {
    const DateTime abate(kDay.days() - 1);
    // Badges: printed before; never printed; another badge; the same badge another day.
    base.exec(QStringLiteral("insert into korva_pec.registro_abate (id_registro_abate, cracha, data_abate, codigo_empresa, imprimiu) "
                             "values (1, 'AB1234', :d, 1, 1)"), {{"d", ftDate, Variant(abate)}});
    base.exec(QStringLiteral("insert into korva_pec.registro_abate (id_registro_abate, cracha, data_abate, codigo_empresa, imprimiu) "
                             "values (2, 'CD12', :d, 1, null)"), {{"d", ftDate, Variant(abate)}});
    base.exec(QStringLiteral("insert into korva_pec.registro_abate (id_registro_abate, cracha, data_abate, codigo_empresa, imprimiu) "
                             "values (3, 'AB1299', :d, 1, 0)"), {{"d", ftDate, Variant(abate)}});
    base.exec(QStringLiteral("insert into korva_pec.registro_abate (id_registro_abate, cracha, data_abate, codigo_empresa, imprimiu) "
                             "values (4, 'EF12', :d, 1, null)"), {{"d", ftDate, Variant(abate)}});
    const auto mark = [&](const QString& cracha, bool segundaVia) {
        TEtiqueta e = request(QStringLiteral("X"));
        e.cracha = cracha;
        // Noon of the slaughter day, while the rows are stored at midnight, so the match has to go
        // by day.
        e.dataAbate = Variant(DateTime(abate.days() + 0.5));
        e.seta2ViaImpressa = segundaVia;
        worker(e)->MarcarRegistroAbate(e);
    };
    // Only the first four characters count, so AB12xx reaches both AB1234 and AB1299.
    mark(QStringLiteral("AB12xx"), true);   // rows 1 and 3 share "AB12"; row 1 was printed
    mark(QStringLiteral("CD12"), true);     // never printed: only the printed mark
    // A first copy: EF12 gets the printed mark and no second-copy mark.
    mark(QStringLiteral("EF12"), false);
    // Ordered by id, so index 0 is row 1 and index 3 is row 4. The nvl lets unset marks be
    // compared as 0.
    const ResultSet r = base.exec(QStringLiteral("select id_registro_abate, nvl(imprimiu, 0), nvl(segunda_via, 0), usuario_segunda_via "
                                                 "from korva_pec.registro_abate where cracha is not null order by 1"));
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[0][1].toInteger(), 1);
    EXPECT_EQ(r.rows[0][2].toInteger(), 1);
    EXPECT_EQ(r.rows[0][3].toText(), QStringLiteral("OPERADOR"));
    EXPECT_EQ(r.rows[2][1].toInteger(), 0) << "a badge row not printed gets no second-copy mark";
    EXPECT_EQ(r.rows[2][2].toInteger(), 0);
    EXPECT_EQ(r.rows[1][1].toInteger(), 1);
    EXPECT_EQ(r.rows[1][2].toInteger(), 0);
    EXPECT_EQ(r.rows[3][1].toInteger(), 1);
    EXPECT_EQ(r.rows[3][2].toInteger(), 0);
}

PRELABEL_ON_EACH_ENGINE(BoxRecords);

}  // namespace

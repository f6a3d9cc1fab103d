// Box records and older layouts: (1) an older layout of two records, file mode, to a TCP
// printer on 127.0.0.1, end to end from the request: labels per second; (2) storing a box
// with every follow-up (replaced box, automatic production, slaughter lots, shelf) and
// taking it back, on a database file: boxes per second, with commits that wait for the disk
// (the default) and with ALTER SESSION SET COMMIT_WAIT = NOWAIT.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "generation/geraetiquetatesteira.h"
#include "hostdb/demoplant.h"
#include "hostdb/hostdb.h"
#include "platform/db/database.h"
#include "tcplabelrun.h"

using platform::Variant;
using platform::db::ftFloat;

namespace {

// Has to equal the 960 written out in the inserts of addOlderLayout: the request finds its layout
// by this id.
constexpr double kLayout = 960;

// The database of one benchmark run, on a file in `dir` or in memory. Members are destroyed in
// reverse order, so the folder, declared first, is removed only after the alias and this struct's
// hold on the connection are gone.
struct Plant {
    QTemporaryDir dir;
    std::shared_ptr<platform::db::Connection> db;
    platform::db::Database alias{QStringLiteral("Data_Base")};
    explicit Plant(bool file) {
        db = file ? hostdb::openFile(dir.filePath(QStringLiteral("plant.db")), {.seedDemo = true}) : hostdb::openMemory(true);
        alias.setHandle(db->handle());
    }
    ~Plant() { alias.Close(); }
};

// Record 9601 gives the box number after the constant 'CX: ', record 9602 the description and the
// weight. The mask 990.000 turns 12.5 into 12.500, which OlderLayoutEndToEnd expects at the end of
// each label, so a change to these fields has to be made in that check too.
void addOlderLayout(platform::db::Connection& db) {
    db.execute(QStringLiteral("insert into korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql) values "
                              "(960, 'bench', 1, 0, 'select :NUMERO_CAIXA NUMERO_CAIXA, p.descricao DESCRICAO, "
                              ":PESO PESO from korva_ven.produto p where p.sequencial_produto = 1001')"));
    db.execute(QStringLiteral("insert into korva_ven.layout_exp_registro values (9601, 960, 1, 1, 'R1')"));
    db.execute(QStringLiteral("insert into korva_ven.layout_exp_registro values (9602, 960, 2, 0, 'R2')"));
    db.execute(QStringLiteral("insert into korva_ven.layout_exp_campo values (96011, 9601, 1, 'C', null, 4, 'CX: ', 'c', 0)"));
    db.execute(QStringLiteral("insert into korva_ven.layout_exp_campo values (96012, 9601, 2, 'V', null, 20, 'NUMERO_CAIXA', 'n', 0)"));
    db.execute(QStringLiteral("insert into korva_ven.layout_exp_campo values (96021, 9602, 1, 'V', null, null, 'DESCRICAO', 'd', 1)"));
    db.execute(QStringLiteral("insert into korva_ven.layout_exp_campo values (96022, 9602, 2, 'V', '990.000', null, 'PESO', 'p', 1)"));
}

// Checks the labels by position, within the timed loop: label i, counted from 0, must start with
// 'CX: ' and i, so that a lost or swapped label shows.
void OlderLayoutEndToEnd(benchmark::State& state) {
    Plant p(false);
    addOlderLayout(*p.db);
    const int requests = static_cast<int>(state.range(0));
    size_t received = 0;
    // Stays false once a label has been wrong, whereas `received` is overwritten and tells of the
    // last iteration only.
    bool whole = true;
    for (auto _ : state) {
        TEtiqueta e;
        e.imprimeTesteira = true;
        e.qtdEtiquetas = 1;
        e.idLayoutImpressao = kLayout;
        e.idLinhaProducao = hostdb::demo::kLineConveyor;
        e.pesoLiquido = 12.5L;
        const auto labels = printThroughTcp(e, requests);
        received = labels.size();
        for (size_t i = 0; i < labels.size(); ++i) {
            const QByteArray expected = "CX: " + QByteArray::number(static_cast<qulonglong>(i));
            if (!labels[i].startsWith(expected) || !labels[i].endsWith("12.500\r\n")) whole = false;
        }
    }
    // Three iterations of 1000 requests make 3000 labels, divided by wall-clock time because the
    // benchmark is registered with UseRealTime.
    state.counters["labels/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * requests), benchmark::Counter::kIsRate);
    state.counters["received"] = static_cast<double>(received);
    if (received != static_cast<size_t>(requests) || !whole) state.SkipWithError("labels lost, out of order or wrong");
}
BENCHMARK(OlderLayoutEndToEnd)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Each iteration stores one box, books its lots and shelf, then cancels it; the count at the end
// tells whether a box stayed. The inserts before the loop are not timed.
void StoreAndUndoBoxes(benchmark::State& state) {
    Plant p(true);
    platform::db::Connection& db = *p.db;
    const bool noWait = state.range(0) == 1;
    // A session setting, so it reaches only this run's connection: every run opens its own Plant.
    if (noWait) db.execute(QStringLiteral("ALTER SESSION SET COMMIT_WAIT = NOWAIT"));
    state.SetLabel(noWait ? "COMMIT_WAIT = NOWAIT" : "commits wait for the disk");
    // The box to be replaced: `idLoteAnteriorRep` below points to 70001. Its number does not begin
    // with B, so the count at the end passes over it.
    db.execute(QStringLiteral("insert into korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
                              "peso, reprocessamento, cancelado) values (70001, 'VELHA', 1001, 10, 0, 0)"));
    db.execute(QStringLiteral("insert into korva_pcp.prateleira values (1, 1, 1001, 1)"));
    for (int i = 1; i <= 50; ++i) {
        db.execute(QStringLiteral("insert into korva_pcp.item_prateleira values (:i, 1, :i, null)"), {{"i", ftFloat, i}});
    }
    TEtiqueta e;
    e.geraLoteEntrada = true;
    e.geraProducaoAutomatica = true;
    e.atualizaPrateleira = true;
    e.tipoPrateleira = QStringLiteral("P");
    e.reprocessamento = 1;
    e.idLoteAnteriorRep = Variant(70001);
    e.sequencialProduto = hostdb::demo::kProductPicanha;
    e.idLinhaProducao = hostdb::demo::kLineConveyor;
    e.pesoLiquido = 12.5L;
    e.PreEtiquetasLeitura = QStringLiteral("PRE");
    e.PreEtiquetaQtdePecas = 3;
    TGeraEtiquetaTesteira worker(e, false);
    qint64 n = 0;
    for (auto _ : state) {
        // Built anew for each box, because ownership of the list moves into the worker's label.
        auto lots = std::make_unique<LoteAbateList>();
        for (int lot = 1; lot <= 2; ++lot) {
            auto item = std::make_unique<TLoteAbate>();
            item->idLoteAbate = Variant(lot);
            item->quantidadePeca = Variant(2);
            lots->items.push_back({QString::number(lot), std::move(item)});
        }
        worker.etiqueta.listaLoteAbate = LoteAbateListPtr(std::move(lots));
        // Numbers run B1, B2 and so on without a repeat within the run; the closing query searches
        // for the B.
        worker.etiqueta.numeroCaixa = QStringLiteral("B%1").arg(++n);
        worker.validouEtq = true;
        worker.GravarLoteEntrada();
        worker.AtualizarLoteAbate();
        worker.AtualizarPrateleira();
        worker.CancelarLoteEntrada(QStringLiteral("04-Falha na impressão"));
        worker.CancelarLoteEntrada(QStringLiteral("04-Falha na impressão"));
    }
    state.counters["boxes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const auto left = db.execute(QStringLiteral("select count(*) from korva_pcp.lote_entrada where numero_caixa like 'B%'"));
    if (left.rows[0][0].toInteger() != 0) state.SkipWithError("boxes left behind");
}
// Real time, because a wait for the disk uses hardly any processor time and would barely show
// between the two settings.
BENCHMARK(StoreAndUndoBoxes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

}  // namespace

// Label throughput: (1) filling a 2 KB ZPL program with 20 placeholders; (2) end to end,
// requests of a current layout handed over at once to a TCP printer on 127.0.0.1 on the
// in-memory host database: labels per second, every label received and in order, and the
// process's peak memory.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>

#include "hostdb/demoplant.h"
#include "hostdb/hostdb.h"
#include "labels/placeholders.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "tcplabelrun.h"

namespace {

// Sets both how many placeholders the program holds and how many columns the query returns, so the
// two stay matched.
constexpr int kColumns = 20;
// Must equal the id written as 950 inside the insert in EndToEnd; the SQL text does not take it
// from here.
constexpr double kLayout = 950;

// A 2 KB program using each of 20 columns once.
QString program() {
    QString zpl = QStringLiteral("^XA^CI28^PW800^LL1200\n");
    for (int i = 0; i < kColumns; ++i) {
        // Field i sits at y = 40 + 50i, so the last one (C19) is at 990, inside the 1200-dot
        // label. The second arg fills both %2 marks, caption and placeholder.
        zpl += QStringLiteral("^FO40,%1^A0N,28,28^FDCampo %2: <<C%2>>^FS\n").arg(40 + i * 50).arg(i);
    }
    while (zpl.size() < 2040) zpl += QStringLiteral("^FX enchimento do layout^FS\n");
    return zpl + QStringLiteral("^XZ");
}

// The destructor closes the alias before db, declared first, lets go of the connection whose
// handle the alias uses.
struct Plant {
    std::shared_ptr<platform::db::Connection> db = hostdb::openMemory(true);
    platform::db::Database alias{QStringLiteral("Data_Base")};
    Plant() { alias.setHandle(db->handle()); }
    ~Plant() { alias.Close(); }
};

// Built on the first call and shared by both benchmarks, so rows added by one run are still there
// for the next.
Plant& plant() {
    static Plant p;
    return p;
}

void FillProgram(benchmark::State& state) {
    // Called for its effect alone: the alias must have its handle before the query below opens.
    plant();
    QString select = QStringLiteral("select ");
    // The last column gets no comma: 'valor 0' C0, up to 'valor 19' C19.
    for (int i = 0; i < kColumns; ++i) select += QStringLiteral("'valor %1' C%1%2").arg(i).arg(i + 1 < kColumns ? "," : "");
    platform::db::Query row;
    row.setSQLText(select + QStringLiteral(" from dual"));
    row.Open();
    const QString zpl = program();
    qsizetype size = 0;
    for (auto _ : state) {
        const QString label = fillPlaceholders(zpl, row);
        size += label.size();
        benchmark::DoNotOptimize(label);
    }
    state.counters["labels/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["program bytes"] = static_cast<double>(zpl.toUtf8().size());
}
BENCHMARK(FillProgram);

// The figure covers the whole process since it started, so it includes what earlier benchmarks
// used. Returns 0 where the status file or the line is absent.
long peakMemoryKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

void EndToEnd(benchmark::State& state) {
    Plant& p = plant();
    static bool layout = false;
    // The function is entered again for the second Arg, on the same database; the flag keeps
    // layout 950 from being inserted twice.
    if (!layout) {
        p.db->execute(QStringLiteral("insert into korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql, "
                                     "layout_etiqueta) values (950, 'bench', 1, 1, "
                                     "'select :NUMERO_CAIXA NUMERO_CAIXA, p.descricao DESCRICAO from korva_ven.produto p "
                                     "where p.sequencial_produto = 1001', '^XA^FD<<NUMERO_CAIXA>>^FS^FD<<DESCRICAO>>^FS^XZ')"));
        layout = true;
    }
    const int requests = static_cast<int>(state.range(0));
    bool inOrder = true;
    size_t received = 0;
    for (auto _ : state) {
        TEtiqueta e;
        e.imprimeTesteira = true;
        e.qtdEtiquetas = 1;
        e.idLayoutImpressao = kLayout;
        e.idLinhaProducao = hostdb::demo::kLineConveyor;
        const auto labels = printThroughTcp(e, requests);
        received = labels.size();
        for (size_t i = 0; i < labels.size(); ++i) {
            // Box numbers are expected to count from 0 in each run. The closing ^FS keeps label 1
            // from passing for label 10.
            if (!labels[i].startsWith("^XA^FD" + QByteArray::number(static_cast<qulonglong>(i)) + "^FS")) inOrder = false;
        }
    }
    state.counters["labels/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * requests), benchmark::Counter::kIsRate);
    state.counters["received"] = static_cast<double>(received);
    state.counters["in order"] = inOrder ? 1 : 0;
    state.counters["peak MB"] = static_cast<double>(peakMemoryKb()) / 1024.0;
    // The count checked is that of the last iteration, while inOrder remembers a misplaced label
    // from any of them.
    if (received != static_cast<size_t>(requests) || !inOrder) state.SkipWithError("labels lost or out of order");
}
// Wall time also makes the rate count the waiting for the printer, which processor time would
// leave out.
BENCHMARK(EndToEnd)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(EndToEnd)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

// The window framework on long lists: (1) a list window on 100,000 rows from show to its
// first paint, and scrolling to the end; (2) a listing of 10,000 rows drawn to PDF.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrinter>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "framework/entrygrid5.h"
#include "framework/listagem5.h"
#include "hostdb/hostdb.h"
#include "platform/db/database.h"

namespace {

// An in-memory table of 100,000 rows with ids from 1 and no gaps, which lets BenchWindow pick an
// exact number of rows by id. The alias is declared after `db` and so is destroyed before it.
struct Plant {
    std::shared_ptr<platform::db::Connection> db = hostdb::openMemory(false);
    platform::db::Database alias{QStringLiteral("Data_Base")};
    Plant() {
        alias.setHandle(db->handle());
        db->execute(QStringLiteral("CREATE TABLE korva.item_bench (id NUMBER(9), familia VARCHAR2(20), "
                                   "nome VARCHAR2(40), peso NUMBER(10,2))"));
        // One transaction around all the inserts spares a commit for each row.
        platform::db::Transaction transaction(*db);
        for (int i = 1; i <= 100000; ++i) {
            // Row 25, for example, is 'FAMILIA 1' (25 mod 12), 'Produto 25' with weight 6.25.
            db->execute(QStringLiteral("INSERT INTO korva.item_bench VALUES (:i, :f, :n, :p)"),
                        {{QStringLiteral("i"), platform::db::ftInteger, i},
                         {QStringLiteral("f"), platform::db::ftString, QStringLiteral("FAMILIA %1").arg(i % 12)},
                         {QStringLiteral("n"), platform::db::ftString, QStringLiteral("Produto %1").arg(i)},
                         {QStringLiteral("p"), platform::db::ftFloat, i * 0.25}});
        }
        transaction.commit();
    }
};

// Filled on the first call and then shared by all the benchmarks. Each calls it before its timed
// loop, which keeps the filling out of the results and has the alias in place before a window is
// built.
Plant& plant() {
    static Plant p;
    return p;
}

// A list window as the module's windows build one: a table view over the main query.
class BenchWindow : public TF_EntryGrid5 {
public:
    // Only prepares the query and the grid; MainTable is not opened here. `rows` limits the ids,
    // so a value above 100,000 still gives 100,000 rows.
    explicit BenchWindow(int rows) {
        MainTable.setSQL({QStringLiteral("select id, familia, nome, peso from korva.item_bench"),
                          QStringLiteral("/* Clausula WHERE */"), QStringLiteral("where id <= %1").arg(rows),
                          QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("order by id")});
        auto* layout = new QVBoxLayout(ClientArea());
        grid = new platform::ui::GridTableView(ClientArea());
        // Upper case, as Oracle names the columns of a select written without quotes.
        for (const char* field : {"ID", "FAMILIA", "NOME", "PESO"}) {
            platform::ui::GridColumn* c = grid->CreateColumn(QLatin1String(field));
            c->setFieldName(QLatin1String(field));
            c->setCaption(QLatin1String(field));
            c->setWidth(150);
        }
        grid->ColumnByName(QStringLiteral("PESO"))->setDisplayFormat(QStringLiteral(",0.00"));
        grid->addFooterSummary(grid->ColumnByName(QStringLiteral("ID")), platform::ui::SummaryKind::Count,
                               QStringLiteral("Total:,0"));
        grid->setDataSource(DS_MainTable);
        layout->addWidget(grid);
        cxGridTV = grid;
        // A fixed size keeps the painted area the same from run to run.
        resize(800, 600);
    }
    // Belongs to its Qt parent, so it must not be deleted here or used after the window is gone.
    platform::ui::GridTableView* grid;
};

// A new window for each iteration, its construction included in the time. grab() renders at once,
// so the paint is measured without an event loop; close() is kept out by pausing the timer.
void ListWindowFirstPaint(benchmark::State& state) {
    plant();
    for (auto _ : state) {
        BenchWindow window(static_cast<int>(state.range(0)));
        window.show();
        benchmark::DoNotOptimize(window.grab());
        state.PauseTiming();
        window.close();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(ListWindowFirstPaint)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void ListWindowScrollToEnd(benchmark::State& state) {
    plant();
    BenchWindow window(100000);
    window.show();
    QScrollBar* bar = window.grid->table().verticalScrollBar();
    for (auto _ : state) {
        for (int step = 0; step <= 20; ++step) {
            // Steps 0 to 20 go from the top to the very end: with a maximum of 99,980, step 1
            // scrolls to 4,999 and step 20 to 99,980. The maximum is read again at each step, so a
            // change in the range is followed.
            bar->setValue(bar->maximum() * step / 20);
            benchmark::DoNotOptimize(window.grid->grab());
        }
    }
    // 21 is the number of steps from 0 to 20 and has to change with the loop's bound. The flag
    // multiplies it by the iterations before dividing by the time.
    state.counters["pages"] = benchmark::Counter(21, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ListWindowScrollToEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The window is built once, outside the timing; each iteration makes a new report from its grid
// and prints it under the same file name in a temporary folder that is removed at the end.
void ListingToPdf(benchmark::State& state) {
    plant();
    BenchWindow window(static_cast<int>(state.range(0)));
    window.show();
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        TF_Listagem5 report;
        report.CriaRelatorio(*window.grid);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("listagem.pdf")));
        pages = report.QuickRep.print(printer);
    }
    // The plain counter gives the pages of one listing, the last one printed; the rate counts
    // those pages once for each iteration.
    state.counters["pages"] = pages;
    state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ListingToPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

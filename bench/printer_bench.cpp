// The virtual printer: labels drawn per second for the demo's product pre-label at
// 203 dpi, its placeholders filled as the module fills them.
#include <benchmark/benchmark.h>

#include <QRegularExpression>

#include "hostdb/demoplant.h"
#include "hostdb/hostdb.h"
#include "labeldrawing.h"
#include "platform/db/connection.h"

namespace {

QByteArray productLabel() {
    const auto db = hostdb::openMemory(true);
    QString program = db->execute(QStringLiteral("select layout_etiqueta from korva_ven.layout_exp where id_layout_exp = :id"),
                                  {{QStringLiteral("id"), platform::db::ftFloat, hostdb::demo::kLayoutProduct}})
                          .rows.at(0)
                          .at(0)
                          .toText();
    program.replace(QRegularExpression(QStringLiteral("<<UNICODE [A-Z_]+>>")), QStringLiteral("PICAÑA BOVINA REFRIGERADA"));
    program.replace(QStringLiteral("<<NUMERO_CAIXA>>"), QStringLiteral("00012345007"));
    program.replace(QRegularExpression(QStringLiteral("<<[A-Z_]+>>")), QStringLiteral("PICANHA 12,345"));
    return program.toUtf8();
}

void DrawProductLabel(benchmark::State& state) {
    const QByteArray label = productLabel();
    for (auto _ : state) {
        const virtualprinter::LabelDrawing drawing = virtualprinter::drawLabel(label, 203);
        benchmark::DoNotOptimize(drawing.image.constBits());
    }
    state.counters["labels/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DrawProductLabel)->Unit(benchmark::kMillisecond);

}  // namespace

// The pre-label main window's balance of one line on a year of pre-labels: 1,000,000
// rows in korva_pcp.pre_etiqueta on a database file, 300 days of four conveyor lines
// (about 830 pre-labels a line a day) and ten products. Every pre-label of an earlier
// day was consumed except one in a hundred; of today's, half so far. The data are
// generated deterministically at start, dated back from today. Timed: the balance
// query as the window runs it (close, set the line, open), with the host database's
// indexes and without them.

#include <benchmark/benchmark.h>

#include <QDate>

#include "plantfile.h"
#include "prelabel/preetiqueta.h"

namespace {

constexpr int kLine = 11;

// Pre-label n: day n div 3334 counted from 299 days ago (the last day is today), line
// 11 + (n div 7) mod 4, product 1001 + n mod 10; consumed when n mod 100 <> 0 and the
// day is past or n is even.
const char* const kYear[] = {
    "INSERT INTO korva_pcp__linha_producao (id_linha_producao, codigo_empresa, descricao, ativa, "
    "utiliza_esteira_automatizada) VALUES (11, 1, 'ESTEIRA A', 1, 1), (12, 1, 'ESTEIRA B', 1, 1), "
    "(13, 1, 'ESTEIRA C', 1, 1), (14, 1, 'ESTEIRA D', 1, 1)",
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999) "
    "INSERT INTO korva_pcp__pre_etiqueta (id_pre_etiqueta, usuario_criacao, data_criacao, sequencial_produto, "
    "id_familia_rendimento, id_linha_producao) SELECT 10000000 + i, 'OPERADOR', %1 - 299 + i / 3334 + 0.3, "
    "1001 + i % 10, 10, 11 + (i / 7) % 4 FROM n",
    "INSERT INTO korva_pcp__producao_automatica (id_producao_automatica, id_linha_producao, id_pre_etiqueta, "
    "id_lote_entrada) SELECT id_pre_etiqueta, id_linha_producao, id_pre_etiqueta, id_pre_etiqueta "
    "FROM korva_pcp__pre_etiqueta WHERE id_pre_etiqueta >= 10000000 AND id_pre_etiqueta % 100 <> 0 "
    "AND (data_criacao < %1 OR id_pre_etiqueta % 2 = 0)",
};

PlantFile& plant() {
    static PlantFile p([] {
        const double today = platform::DateTime::fromDate(QDate::currentDate()).days();
        QStringList statements;
        for (const char* sql : kYear) statements << QString::fromLatin1(sql).replace(QStringLiteral("%1"), QString::number(today));
        return statements;
    }());
    return p;
}

void Balance(benchmark::State& state) {
    PlantFile& p = plant();
    p.useIndexes(state.range(0) != 0);
    TF_PreEtiqueta window;
    platform::db::Query& balance = window.MainTable;
    for (auto _ : state) {
        balance.Close();
        balance.ParamByName(QStringLiteral("id_linha_producao")).setAsFloat(kLine);
        balance.Open();
    }
    double open = 0;
    for (balance.First(); !balance.Eof(); balance.Next()) open += balance.FieldByName(QStringLiteral("SALDO")).AsFloat();
    state.counters["products"] = balance.RecordCount();
    state.counters["open pre-labels"] = open;
    state.counters["generated s"] = p.secondsToGenerate();
}

BENCHMARK(Balance)->Arg(1)->ArgName("indexed")->Unit(benchmark::kMillisecond);
BENCHMARK(Balance)->Arg(0)->ArgName("indexed")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

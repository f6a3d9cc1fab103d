// Label request validation on a year of a mid-size plant: 300 working days of four
// lines (two deboning, two cutting slaughtered carcasses), ten order items a day each;
// 1,050,000 boxes, 300,000 deboning weighings, 200,000 carcasses with their slaughter
// records, 10,000 traced reception items. The data are generated deterministically on
// a database file at start. One ValidarEtiqueta with every check switched on, for a
// deboning-line box, a raw-material return and a cutting-line box, with the host
// database's indexes and without them.

#include <benchmark/benchmark.h>

#include "generation/geraetiquetatesteira.h"
#include "plantfile.h"

namespace {

constexpr double kFirstDay = 45658;  // 1 January 2025
constexpr double kLot = 2025;
constexpr double kBenchDay = 150;
constexpr double kDeboningProgramme = 100000 + kBenchDay * 4;  // line 11, 'D'
constexpr double kCuttingProgramme = kDeboningProgramme + 2;    // line 13, 'M'
constexpr double kTracedItem = 100005;

// The year, in SQLite's own dialect straight on the file: ids and values follow from
// row numbers only. Programme 100000 + 4 × day + line index; item programme × 10 + j
// (product 1001 + j); box n: a reception box for n < 10,000, else on programme
// 100000 + n mod 1200; weighing n: day n div 1000, deboning line (n div 500) mod 2;
// carcass c: slaughter lot 100000 + 3c div 100 (20 lots a day).
const char* const kYear[] = {
    "INSERT INTO korva_pcp__linha_producao (id_linha_producao, codigo_empresa, descricao, ativa, tipo_processo, "
    "codigo_fabrica) VALUES (11, 1, 'DESOSSA A', 1, 'D', 21), (12, 1, 'DESOSSA B', 1, 'D', 22), "
    "(13, 1, 'CORTES A', 1, 'M', 23), (14, 1, 'CORTES B', 1, 'M', 24)",
    "WITH RECURSIVE d(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM d WHERE i < 299), "
    "k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < 3) "
    "INSERT INTO korva_pcp__tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, id_familia, "
    "data_programacao) SELECT 100000 + 4 * i + j, 1, 11 + j, 10, 45658 + i FROM d, k",
    "WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < 9) "
    "INSERT INTO korva_pcp__item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, "
    "quantidade_produzir, tipo_unidade_medida, situacao, quantidade_produzida, tolerancia, "
    "fator_rastreabilidade_desossa, id_ordem_venda) SELECT 10 * t.id_tabela_pcp + j, t.id_tabela_pcp, 1001 + j, "
    "100000, 'P', 'A', 0, 5, 10, CASE WHEN t.id_linha_producao >= 13 AND j % 2 = 1 THEN 9001 END "
    "FROM korva_pcp__tabela_pcp t, k WHERE t.id_tabela_pcp >= 100000",
    "INSERT INTO korva_pcp__historico_horas_tabela_pcp (id_historico_horas_tabela_pcp, id_tabela_pcp, data_inicio) "
    "SELECT id_tabela_pcp, id_tabela_pcp, data_programacao + 0.25 FROM korva_pcp__tabela_pcp "
    "WHERE id_tabela_pcp >= 100000",
    "INSERT INTO korva_pcp__ordem_producao (id_ordem_producao, id_tabela_pcp, sequencial_produto, quantidade) "
    "SELECT id_tabela_pcp, id_tabela_pcp, 1013, 50000 FROM korva_pcp__tabela_pcp "
    "WHERE id_tabela_pcp >= 100000 AND id_linha_producao <= 12",
    "INSERT INTO korva_pec__entrada_desossa_retorno (id_entrada_desossa_retorno, id_ordem_producao, peso_retorno) "
    "SELECT id_ordem_producao, id_ordem_producao, 1000 FROM korva_pcp__ordem_producao "
    "WHERE id_ordem_producao >= 100000",
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299999) "
    "INSERT INTO korva_pec__pesagem_desossa (id_pesagem_desossa, id_ordem_producao, sequencial_produto, peso) "
    "SELECT 1000000 + i, 100000 + 4 * (i / 1000) + (i / 500) % 2, 1013, 100 + i % 50 FROM n",
    "INSERT INTO korva_pec__destino_abate (id_destino_abate, descricao, modelo_rastreabilidade) "
    "VALUES (9001, 'EXPORTAÇÃO', 'S')",
    "INSERT INTO korva_ven__ordem_venda (id_ordem_venda, id_destino_abate) VALUES (9001, 9001)",
    "WITH RECURSIVE d(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM d WHERE i < 299) "
    "INSERT INTO korva_pec__ordem_compra_gado (id_ordem_compra_gado, data_abate, codigo_empresa) "
    "SELECT 1000 + i, 45658 + i, 1 FROM d",
    "WITH RECURSIVE m(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM m WHERE i < 5999) "
    "INSERT INTO korva_pec__lote_abate (id_lote_abate, id_ordem_compra_gado) SELECT 100000 + i, 1000 + i / 20 FROM m",
    "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < 199999) "
    "INSERT INTO korva_pec__carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, peso) "
    "SELECT 1000000 + i, 100000 + 3 * i / 100, 240 + i % 40 FROM c",
    "INSERT INTO korva_pec__registro_abate (id_registro_abate, cracha, data_abate, codigo_empresa, id_lote_abate, "
    "id_carcaca_pesagem, resultado_classificacao) SELECT c.id_carcaca_pesagem, 'C' || c.id_carcaca_pesagem, "
    "o.data_abate, 1, c.id_lote_abate, c.id_carcaca_pesagem, CASE c.id_carcaca_pesagem % 3 WHEN 0 THEN 'NR' "
    "ELSE 'EX' END FROM korva_pec__carcaca_pesagem c, korva_pec__lote_abate l, korva_pec__ordem_compra_gado o "
    "WHERE l.id_lote_abate = c.id_lote_abate AND o.id_ordem_compra_gado = l.id_ordem_compra_gado "
    "AND c.id_carcaca_pesagem >= 1000000",
    "INSERT INTO korva_ven__recepcao_produto (id_recepcao_produto, data_recepcao) VALUES (100000, 45658)",
    "WITH RECURSIVE r(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM r WHERE i < 9999) "
    "INSERT INTO korva_pcp__recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto, "
    "sequencial_produto, ignorar_recepcao) SELECT 100000 + i, 100000, 1013, 0 FROM r",
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1049999) "
    "INSERT INTO korva_pcp__lote_entrada (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, "
    "quantidade, id_tabela_pcp, id_item_tabela_pcp, id_rastreio_origem, id_item_recepcao_produto, producao, "
    "cancelado) SELECT 10000000 + i, 'B' || i, 45658 + (i % 1200) / 4, "
    "CASE WHEN i < 10000 THEN 1013 ELSE 1001 + (i / 1200) % 10 END, "
    "CASE WHEN i < 10000 THEN 1000 ELSE 10 + (i % 200) / 10.0 END, 1 + i % 5, "
    "CASE WHEN i >= 10000 THEN 100000 + i % 1200 END, "
    "CASE WHEN i >= 10000 THEN 10 * (100000 + i % 1200) + (i / 1200) % 10 END, "
    "CASE WHEN i < 10000 THEN 100000 + i WHEN i % 50 = 0 THEN 100000 + (i / 50) % 10000 END, "
    "CASE WHEN i < 10000 THEN i + 1 END, 1, 0 FROM n",
    "INSERT INTO korva_pcp__parametro_lote (id_parametro_lote, numero_lote, codigo_empresa, data_lote) "
    "VALUES (100, 2025, 1, 45658)",
    "INSERT INTO korva_pcp__grupo_materia_prima (sequencial_produto, id_grupo) VALUES (1013, 12)",
};

PlantFile& plant() {
    static PlantFile p([] {
        QStringList statements;
        for (const char* sql : kYear) statements << QString::fromLatin1(sql);
        return statements;
    }());
    return p;
}

enum Kind { DeboningBox, RawMaterialReturn, CuttingBox };

// A box that passes every check, each switched on.
TEtiqueta request(Kind kind) {
    TEtiqueta e;
    e.validaTesteira = true;
    e.validaPcPrdRastreabilidade = true;
    e.qtdEtiquetas = 1;
    e.codigoProduto = QStringLiteral("10001");
    e.sequencialProduto = 1001;
    e.unidadeMedidaProduto = QStringLiteral("KG");
    e.idTabelaPcp = kDeboningProgramme;
    e.idItemTabelaPcp = kDeboningProgramme * 10;
    e.origemProcessoLinha = QStringLiteral("D");
    e.idLinhaProducao = 11;
    e.imprimeCodigoFabricaCodBar = true;
    e.codigoFabricaCodBar = QStringLiteral("21");
    e.numeroLote = kLot;
    e.qtdPC = 10;
    e.validaTara = true;
    e.tara = 0.85L;
    e.validaPeso = true;
    e.pesoLiquido = 20;
    e.validaQtdMinima = true;
    e.qtdPcMinima = 1;
    e.validaQtdMaxima = true;
    e.qtdPcMaxima = 30;
    e.validaPesoMinimoMaximo = true;
    e.pesoMinimo = 5;
    e.pesoMaximo = 30;
    e.validarDataValidade = true;
    e.dataProducao = platform::DateTime(kFirstDay + kBenchDay);
    e.dataValidade = platform::DateTime(platform::DateTime::now().days() + 365);
    e.validaIdiomaProduto = true;
    e.idIdioma = 1.0;
    e.utilizaRendimento = true;
    e.producao = 1;
    e.OrdemProducaoGenerica = true;
    e.idRastreioOrigem = kTracedItem;
    if (kind == RawMaterialReturn) {
        e.etiquetaRetornoMateriaPrima = true;
        e.pesoRetornoMateriaPrima = 10;
    }
    if (kind == CuttingBox) {
        e.codigoProduto = QStringLiteral("10002");
        e.sequencialProduto = 1002;
        e.idTabelaPcp = kCuttingProgramme;
        e.idItemTabelaPcp = kCuttingProgramme * 10 + 1;  // on a sales order: export carcasses
        e.origemProcessoLinha = QStringLiteral("M");
        e.idLinhaProducao = 13;
    }
    return e;
}

void Validation(benchmark::State& state) {
    PlantFile& p = plant();
    p.useIndexes(state.range(1) != 0);
    TGeraEtiquetaTesteira worker(request(static_cast<Kind>(state.range(0))), false);
    bool valid = true;
    for (auto _ : state) {
        worker.validouEtq = true;
        worker.ValidarEtiqueta();
        valid = valid && worker.validouEtq;
    }
    state.counters["validations/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["generated s"] = p.secondsToGenerate();
    if (!valid) state.SkipWithError("the request failed a check");
}

void Kinds(benchmark::internal::Benchmark* b, int indexed) {
    for (int kind : {DeboningBox, RawMaterialReturn, CuttingBox}) b->Args({kind, indexed});
    b->ArgNames({"kind", "indexed"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(Validation)->Apply([](benchmark::internal::Benchmark* b) { Kinds(b, 1); });
BENCHMARK(Validation)->Apply([](benchmark::internal::Benchmark* b) { Kinds(b, 0); })->Iterations(5);

}  // namespace

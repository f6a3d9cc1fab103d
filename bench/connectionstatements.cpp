/*
 * Runs a SELECT or an INSERT once per benchmark iteration through a connection the caller has
 * already opened and filled. The statement text is converted once before the loop, while building
 * the bound values is part of the measured time. Both functions cycle through the product keys 1
 * to kProducts, so the SELECT finds a row only if those products exist.
 */
#include "connectionstatements.h"

namespace bench {

using platform::Variant;
using platform::db::BindValue;

const char* const kOracleSelect =
    "SELECT p.codigo_produto, p.descricao, f.descricao familia, p.peso_padrao "
    "FROM korva_ven.produto p, korva_pcp.familia f "
    "WHERE f.id_familia = p.id_familia AND p.sequencial_produto = :sequencial_produto";
const char* const kOracleInsert =
    "INSERT INTO korva_pcp.pre_etiqueta (id_pre_etiqueta, sequencial_produto, pecas) "
    "VALUES (:id, :sequencial_produto, :pecas)";

void selectThroughConnection(benchmark::State& state, platform::db::Connection& connection) {
    const QString sql = QString::fromUtf8(kOracleSelect);
    int product = 0;
    for (auto _ : state) {
        // The remainder wraps the counter: 0 gives product 1, 199 gives 200, and 200 gives 1
        // again.
        const std::vector<BindValue> params{
            {QStringLiteral("sequencial_produto"), platform::db::ftFloat, Variant(double(product++ % kProducts + 1))}};
        benchmark::DoNotOptimize(connection.execute(sql, params));
    }
}

void insertThroughConnection(benchmark::State& state, platform::db::Connection& connection,
                             const std::function<qint64()>& nextKey) {
    const QString sql = QString::fromUtf8(kOracleInsert);
    for (auto _ : state) {
        const qint64 id = nextKey();
        // Key 199 goes with product 200, key 200 with product 1.
        const std::vector<BindValue> params{
            {QStringLiteral("id"), platform::db::ftFloat, Variant(double(id))},
            {QStringLiteral("sequencial_produto"), platform::db::ftFloat, Variant(double(id % kProducts + 1))},
            {QStringLiteral("pecas"), platform::db::ftInteger, Variant(qint64(12))}};
        benchmark::DoNotOptimize(connection.execute(sql, params));
    }
}

}  // namespace bench

#include <QString>

#include "hostdb/hostdb.h"
#include "hostdb/server.h"
#include "platform/db/connection.h"

namespace hostdb {

namespace {

struct IndexDefinition {
    const char* name;
    const char* table;
    const char* columns;
};

// The join and filter columns of the statements that aggregate over the tables that
// grow with production: boxes, deboning weighings, slaughter records, pre-labels and
// their production entries, the orders they hang on, and the shelves. Primary keys are indexed already.
constexpr IndexDefinition kIndexes[] = {
    {"ix_lote_entrada_tabela_produto", "korva_pcp.lote_entrada", "id_tabela_pcp, sequencial_produto"},
    {"ix_lote_entrada_item_tabela", "korva_pcp.lote_entrada", "id_item_tabela_pcp"},
    {"ix_lote_entrada_rastreio", "korva_pcp.lote_entrada", "id_rastreio_origem"},
    {"ix_item_tabela_pcp_tabela", "korva_pcp.item_tabela_pcp", "id_tabela_pcp, sequencial_produto"},
    {"ix_ordem_producao_tabela", "korva_pcp.ordem_producao", "id_tabela_pcp"},
    {"ix_tabela_pcp_programacao", "korva_pcp.tabela_pcp", "data_programacao, codigo_empresa"},
    {"ix_grupo_materia_prima", "korva_pcp.grupo_materia_prima", "sequencial_produto, id_grupo"},
    {"ix_familia_composicao_produto", "korva_pcp.familia_composicao_produto", "sequencial_produto, id_grupo"},
    {"ix_familia_composicao_grupo", "korva_pcp.familia_composicao_produto", "id_grupo"},
    {"ix_historico_horas_tabela", "korva_pcp.historico_horas_tabela_pcp", "id_tabela_pcp"},
    {"ix_produto_retorno_produto", "korva_pcp.parametros_produto_retorno", "sequencial_produto"},
    {"ix_recepcao_item_recepcao", "korva_pcp.recepcao_item_rastreado", "id_recepcao_produto"},
    {"ix_pesagem_desossa_ordem", "korva_pec.pesagem_desossa", "id_ordem_producao"},
    {"ix_entrada_retorno_ordem", "korva_pec.entrada_desossa_retorno", "id_ordem_producao"},
    {"ix_ordem_compra_gado_abate", "korva_pec.ordem_compra_gado", "data_abate, codigo_empresa"},
    {"ix_lote_abate_ordem", "korva_pec.lote_abate", "id_ordem_compra_gado"},
    {"ix_carcaca_pesagem_lote", "korva_pec.carcaca_pesagem", "id_lote_abate"},
    {"ix_registro_abate_carcaca", "korva_pec.registro_abate", "id_carcaca_pesagem, id_lote_abate"},
    // Covers the pre-label balance: the line's pre-labels are read from the index alone.
    {"ix_pre_etiqueta_linha_criacao", "korva_pcp.pre_etiqueta",
     "id_linha_producao, data_criacao, id_pre_etiqueta, sequencial_produto, id_familia_rendimento, id_tabela_pcp"},
    // A station's pre-labels not confirmed printed, when its pre-label window opens.
    {"ix_pre_etiqueta_envio_estacao", "korva_pcp.pre_etiqueta_envio", "estacao, situacao"},
    {"ix_producao_automatica_pre_etq", "korva_pcp.producao_automatica", "id_pre_etiqueta, id_lote_entrada"},
    // Shelf placement looks for the free slots of a shelf by position, under the write
    // lock that other stations wait for; taking a box back frees its slot.
    {"ix_item_prateleira_prateleira", "korva_pcp.item_prateleira", "id_prateleira, ordem, id_lote_entrada"},
    {"ix_item_prateleira_lote", "korva_pcp.item_prateleira", "id_lote_entrada"},
    {"ix_prateleira_produto", "korva_pcp.prateleira", "sequencial_produto, numero_prateleira"},
    {"ix_produto_codigo", "korva_ven.produto", "codigo_produto"},
    {"ix_produto_grupo", "korva_ven.produto", "id_grupo"},
};

}  // namespace

void createIndexes(platform::db::Connection& connection)
{
    for (const IndexDefinition& index : kIndexes) {
        connection.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                               .arg(QString::fromLatin1(index.name), QString::fromLatin1(index.table),
                                    QString::fromLatin1(index.columns)));
    }
}

void dropIndexes(platform::db::Connection& connection)
{
    // A server keeps an index in its table's schema.
    const bool server = internal::onServer(connection);
    for (const IndexDefinition& index : kIndexes) {
        const QString name = QString::fromLatin1(index.name);
        const QString schema = QString::fromLatin1(index.table).section(QLatin1Char('.'), 0, 0);
        connection.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(server ? schema + QLatin1Char('.') + name : name));
    }
}

}  // namespace hostdb

#include "hostdb/schema.h"

namespace hostdb::internal {

const SchemaDefinition& korvaPcpSchema()
{
    static const SchemaDefinition schema{
        "KORVA_PCP",
        {
            // Boxes.
            {"korva_pcp.lote_entrada",
             "id_lote_entrada NUMBER NOT NULL PRIMARY KEY, numero_caixa VARCHAR2(30), "
             "data_producao DATE, sequencial_produto NUMBER, peso NUMBER(12,3), "
             "tipo_movimento NUMBER, especie_movimento VARCHAR2(10), id_parametro_lote NUMBER, "
             "data_validade DATE, quantidade NUMBER(5), tipo_embalagem NUMBER, "
             "tara_total NUMBER(12,3), reimpressao NUMBER(1), producao NUMBER(1), "
             "reprocessamento NUMBER(1), tara_embalagem NUMBER(12,3), tara_caixa NUMBER(12,3), "
             "id_tabela_pcp NUMBER, id_idioma NUMBER, id_item_tabela_pcp NUMBER, "
             "data_impressa DATE, data_abate DATE, id_lote_anterior NUMBER, "
             "data_congelamento DATE, sexo VARCHAR2(1), codigo_sif VARCHAR2(10), "
             "id_local_producao NUMBER, id_linha_producao NUMBER, id_ordem_venda NUMBER, "
             "sequencial_pedido NUMBER, id_pallet NUMBER, nome_terminal VARCHAR2(60), "
             "peso_padrao_real NUMBER(12,3), id_processo NUMBER, agruparprocesso VARCHAR2(60), "
             "utiliza_processo_producao NUMBER(1), qtde_vara NUMBER, "
             "id_recipiente_industrial NUMBER, tara_total_vara NUMBER(12,3), "
             "peso_recipiente NUMBER(12,3), id_recepcao_origem NUMBER, id_rastreio_origem NUMBER, "
             "segunda_via NUMBER(1), cancelado NUMBER(1), codigo_almoxarifado NUMBER, "
             "id_item_recepcao_produto NUMBER, id_item_lote_devolucao NUMBER"},
            {"korva_pcp.lote_entrada_lote_abate",
             "id_lote_entrada_lote_abate NUMBER NOT NULL PRIMARY KEY, id_lote_entrada NUMBER, "
             "id_lote_abate NUMBER, quantidade_peca NUMBER(5)"},
            // Boxes taken back by the printing station, with the reason it gave.
            {"korva_pcp.lote_entrada_nao_impressa",
             "id_lote_entrada NUMBER, numero_caixa VARCHAR2(30), motivo VARCHAR2(4000), "
             "data_registro DATE"},
            {"korva_pcp.segunda_via",
             "id_lote_entrada NUMBER, id_motivo_segunda_via NUMBER, estacao VARCHAR2(60)"},
            {"korva_pcp.etiqueta_interna",
             "id_etiqueta_interna NUMBER NOT NULL PRIMARY KEY, id_lote_entrada NUMBER, "
             "codigo_barra VARCHAR2(60)"},
            {"korva_pcp.producao_automatica",
             "id_producao_automatica NUMBER NOT NULL PRIMARY KEY, id_linha_producao NUMBER, "
             "id_pre_etiqueta NUMBER, id_lote_entrada NUMBER, data_producao DATE, "
             "data_criacao DATE, usuario_criacao VARCHAR2(30), string_plc VARCHAR2(200), "
             "mensagem_erro VARCHAR2(4000), id_tabela_pcp NUMBER, origem_automatica NUMBER(1)"},
            {"korva_pcp.conta_corrente_lote",
             "id_conta_corrente_lote NUMBER NOT NULL PRIMARY KEY, id_lote_entrada NUMBER, "
             "sequencial_produto NUMBER, codigo_almoxarifado NUMBER, numero_caixa VARCHAR2(30), "
             "data_producao DATE, peso NUMBER(12,3), id_lote_entrada_origem NUMBER, "
             "tipo_movimento NUMBER, especie_movimento VARCHAR2(10), estorno VARCHAR2(1), "
             "data_criacao DATE"},
            // Shelves.
            {"korva_pcp.prateleira",
             "id_prateleira NUMBER NOT NULL PRIMARY KEY, numero_prateleira NUMBER(5), "
             "sequencial_produto NUMBER, corredor NUMBER(5)"},
            {"korva_pcp.item_prateleira",
             "id_item_prateleira NUMBER NOT NULL PRIMARY KEY, id_prateleira NUMBER, "
             "ordem NUMBER(5), id_lote_entrada NUMBER"},
            // Planning.
            {"korva_pcp.tabela_pcp",
             "id_tabela_pcp NUMBER NOT NULL PRIMARY KEY, codigo_empresa NUMBER(4), "
             "id_linha_producao NUMBER, id_familia NUMBER, data_programacao DATE, "
             "data_criacao DATE, data_encerramento DATE, prioridade NUMBER(3)"},
            {"korva_pcp.item_tabela_pcp",
             "id_item_tabela_pcp NUMBER NOT NULL PRIMARY KEY, id_tabela_pcp NUMBER, "
             "sequencial_produto NUMBER, quantidade_produzir NUMBER(12,3), "
             "tipo_unidade_medida VARCHAR2(1), situacao VARCHAR2(1), "
             "quantidade_produzida NUMBER(12,3), tolerancia NUMBER(5,2), "
             "fator_rastreabilidade_desossa NUMBER(12,3), id_ordem_venda NUMBER"},
            {"korva_pcp.ordem_producao",
             "id_ordem_producao NUMBER NOT NULL PRIMARY KEY, id_tabela_pcp NUMBER, "
             "sequencial_produto NUMBER, quantidade NUMBER(12,3)"},
            {"korva_pcp.linha_producao",
             "id_linha_producao NUMBER NOT NULL PRIMARY KEY, codigo_empresa NUMBER(4), "
             "descricao VARCHAR2(60), ativa NUMBER(1), utiliza_esteira_automatizada NUMBER(1), "
             "codigo_almoxarifado_producao NUMBER, fornecedor_esteira_automat VARCHAR2(60), "
             "id_layout_pre_etq_produto NUMBER, id_layout_pre_etq_quantidade NUMBER, "
             "informar_qtde_pecas NUMBER(1), utiliza_pre_etq_quantidade NUMBER(1), "
             "pre_etiqueta_qtd_produtos NUMBER(1), pre_etiqueta_idalfanumerico NUMBER(1), "
             "pre_etiqueta_id_tabela_pcp NUMBER(1), codigo_fabrica NUMBER(3), "
             "tipo_processo VARCHAR2(1)"},
            {"korva_pcp.usuario_linha_producao",
             "usuario VARCHAR2(30) NOT NULL, id_linha_producao NUMBER NOT NULL, "
             "PRIMARY KEY (usuario, id_linha_producao)"},
            {"korva_pcp.familia",
             "id_familia NUMBER NOT NULL PRIMARY KEY, codigo_familia NUMBER(5), "
             "descricao VARCHAR2(60)"},
            {"korva_pcp.grupo",
             "id_grupo NUMBER NOT NULL PRIMARY KEY, id_familia NUMBER, codigo_grupo NUMBER(5), "
             "descricao VARCHAR2(60)"},
            {"korva_pcp.familia_composicao_produto", "sequencial_produto NUMBER, id_grupo NUMBER"},
            {"korva_pcp.familia_materia_prima", "id_familia NUMBER, codigo_material NUMBER"},
            {"korva_pcp.grupo_materia_prima", "sequencial_produto NUMBER, id_grupo NUMBER"},
            // Start and end of work on a production programme.
            {"korva_pcp.historico_horas_tabela_pcp",
             "id_historico_horas_tabela_pcp NUMBER NOT NULL PRIMARY KEY, id_tabela_pcp NUMBER, "
             "data_inicio DATE, data_fim DATE"},
            // Settings.
            {"korva_pcp.parametro_balanca",
             "id_parametro_balanca NUMBER NOT NULL PRIMARY KEY, codigo_empresa NUMBER(4), "
             "estacao VARCHAR2(60), resolucao_impressora_zebra VARCHAR2(1)"},
            {"korva_pcp.parametro_lote",
             "id_parametro_lote NUMBER NOT NULL PRIMARY KEY, numero_lote NUMBER, "
             "codigo_empresa NUMBER(4), data_lote DATE"},
            {"korva_pcp.parametros",
             "id_parametros NUMBER NOT NULL PRIMARY KEY, codigo_empresa NUMBER(4)"},
            {"korva_pcp.parametros_produto_retorno",
             "id_parametros NUMBER, sequencial_produto NUMBER, tipo_peca_retorno VARCHAR2(10)"},
            {"korva_pcp.parametro_numero_etiqueta",
             "codigo_empresa NUMBER(4) NOT NULL PRIMARY KEY, formato_numero_caixa VARCHAR2(30), "
             "imprime_empresa NUMBER(1)"},
            // Pre-labels.
            {"korva_pcp.pre_etiqueta",
             "id_pre_etiqueta NUMBER NOT NULL PRIMARY KEY, usuario_criacao VARCHAR2(30), "
             "data_criacao DATE, sequencial_produto NUMBER, id_familia_rendimento NUMBER, "
             "id_linha_producao NUMBER, pecas NUMBER(5), quantidade_pecas NUMBER(5), "
             "id_alfa VARCHAR2(20), id_tabela_pcp NUMBER"},
            // The module's own journal of what became of each pre-label it handed over.
            {"korva_pcp.pre_etiqueta_envio",
             "id_pre_etiqueta NUMBER NOT NULL PRIMARY KEY, estacao VARCHAR2(60) NOT NULL, "
             "usuario VARCHAR2(30), porta VARCHAR2(255), id_layout_exp NUMBER, "
             "situacao VARCHAR2(10) NOT NULL, bytes NUMBER, mensagem VARCHAR2(4000), "
             "data_entrega DATE, data_situacao DATE"},
            {"korva_pcp.produto_pecas",
             "id_produto_pecas NUMBER NOT NULL PRIMARY KEY, sequencial_produto NUMBER, "
             "quantidade_pecas NUMBER(5), quantidade_etiquetas NUMBER(5), data_programacao DATE"},
            // Tracing.
            {"korva_pcp.recepcao_item_rastreado",
             "id_recepcao_item_rastreado NUMBER NOT NULL PRIMARY KEY, "
             "id_recepcao_produto NUMBER, sequencial_produto NUMBER, ignorar_recepcao NUMBER(1), "
             "sif VARCHAR2(10), tipo VARCHAR2(10), documento VARCHAR2(60), data_producao DATE, "
             "data_validade DATE, lote VARCHAR2(30)"},
        },
        {
            "korva_pcp.sq_numero_caixa",
            "korva_pcp.sq_lote_entrada",
            "korva_pcp.sq_lote_entrada_lote_abate",
            "korva_pcp.sq_producao_automatica",
            "korva_pcp.sq_pre_etiqueta",
            "korva_pcp.sq_produto_pecas",
            "korva_pcp.sq_conta_corrente_lote",
        },
    };
    return schema;
}

}  // namespace hostdb::internal

#include "hostdb/schema.h"

namespace hostdb::internal {

const SchemaDefinition& korvaPecSchema()
{
    static const SchemaDefinition schema{
        "KORVA_PEC",
        {
            {"korva_pec.registro_abate",
             "id_registro_abate NUMBER NOT NULL PRIMARY KEY, cracha VARCHAR2(30), "
             "data_abate DATE, codigo_empresa NUMBER(4), imprimiu NUMBER(1), "
             "segunda_via NUMBER(1), usuario_segunda_via VARCHAR2(30), id_lote_abate NUMBER, "
             "id_carcaca_pesagem NUMBER, resultado_classificacao VARCHAR2(2)"},
            {"korva_pec.carcaca_pesagem",
             "id_carcaca_pesagem NUMBER NOT NULL PRIMARY KEY, id_lote_abate NUMBER, "
             "peso NUMBER(12,3)"},
            {"korva_pec.destino_abate",
             "id_destino_abate NUMBER NOT NULL PRIMARY KEY, descricao VARCHAR2(60), "
             "modelo_rastreabilidade VARCHAR2(1), mercado_interno NUMBER(1), "
             "tipo_destino VARCHAR2(1)"},
            {"korva_pec.lote_abate",
             "id_lote_abate NUMBER NOT NULL PRIMARY KEY, id_ordem_compra_gado NUMBER"},
            {"korva_pec.ordem_compra_gado",
             "id_ordem_compra_gado NUMBER NOT NULL PRIMARY KEY, data_abate DATE, "
             "codigo_empresa NUMBER(4)"},
            {"korva_pec.pesagem_desossa",
             "id_pesagem_desossa NUMBER NOT NULL PRIMARY KEY, id_ordem_producao NUMBER, "
             "sequencial_produto NUMBER, peso NUMBER(12,3)"},
            {"korva_pec.entrada_desossa_retorno",
             "id_entrada_desossa_retorno NUMBER NOT NULL PRIMARY KEY, id_ordem_producao NUMBER, "
             "peso_retorno NUMBER(12,3)"},
        },
        {},
    };
    return schema;
}

}  // namespace hostdb::internal

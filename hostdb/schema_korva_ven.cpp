#include "hostdb/schema.h"

namespace hostdb::internal {

const SchemaDefinition& korvaVenSchema()
{
    static const SchemaDefinition schema{
        "KORVA_VEN",
        {
            {"korva_ven.produto",
             "sequencial_produto NUMBER NOT NULL PRIMARY KEY, codigo_produto VARCHAR2(20), "
             "descricao VARCHAR2(100), codigo_material NUMBER, id_grupo NUMBER, "
             "codigo_almoxarifado NUMBER, peso_liquido NUMBER(12,3), "
             "codigo_unidade_medida VARCHAR2(3), tipo_peca VARCHAR2(10), dias_validade NUMBER(5)"},
            // Description per label language; descricao_unicode holds its UTF-16LE code
            // units as hexadecimal digits for printers without the characters.
            {"korva_ven.produto_pcp",
             "sequencial_produto NUMBER NOT NULL, id_idioma NUMBER NOT NULL, "
             "descricao VARCHAR2(100), descricao_unicode VARCHAR2(400), "
             "PRIMARY KEY (sequencial_produto, id_idioma)"},
            {"korva_ven.layout_exp",
             "id_layout_exp NUMBER NOT NULL PRIMARY KEY, descricao VARCHAR2(100), "
             "prefixo VARCHAR2(20), extensao VARCHAR2(10), tipo VARCHAR2(10), id_idioma NUMBER, "
             "sql CLOB, ativo NUMBER(1), novo_layout NUMBER(1), layout_etiqueta CLOB, "
             "layout_etiqueta_300dpi CLOB, layout_etiqueta_600dpi CLOB, data_utilizacao DATE, "
             "qtde_utilizacao NUMBER(9)"},
            {"korva_ven.layout_exp_registro",
             "id_layout_exp_registro NUMBER NOT NULL PRIMARY KEY, id_layout_exp NUMBER, "
             "ordem NUMBER(3), fixo NUMBER(1), descricao VARCHAR2(60)"},
            {"korva_ven.layout_exp_campo",
             "id_layout_exp_campo NUMBER NOT NULL PRIMARY KEY, id_layout_exp_registro NUMBER, "
             "ordem NUMBER(3), tipo VARCHAR2(1), formato VARCHAR2(30), tamanho NUMBER(4), "
             "conteudo VARCHAR2(2000), nome VARCHAR2(60), elimina_espaco_vazio NUMBER(1)"},
            {"korva_ven.ordem_venda",
             "id_ordem_venda NUMBER NOT NULL PRIMARY KEY, id_destino_abate NUMBER"},
            {"korva_ven.recepcao_produto",
             "id_recepcao_produto NUMBER NOT NULL PRIMARY KEY, data_recepcao DATE, "
             "tipo_certificado VARCHAR2(10), certificado_sanitario VARCHAR2(60)"},
        },
        {},
    };
    return schema;
}

}  // namespace hostdb::internal

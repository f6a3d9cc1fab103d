#include "hostdb/schema.h"

namespace hostdb::internal {

const SchemaDefinition& korvaMatSchema()
{
    static const SchemaDefinition schema{
        "KORVA_MAT",
        {
            {"korva_mat.almoxarifado",
             "codigo_almoxarifado NUMBER NOT NULL PRIMARY KEY, codigo_empresa NUMBER(4), "
             "descricao VARCHAR2(60)"},
            {"korva_mat.material",
             "codigo_material NUMBER NOT NULL PRIMARY KEY, descricao VARCHAR2(100), "
             "codigo_almoxarifado NUMBER"},
            {"korva_mat.parametro_materiais",
             "codigo_empresa NUMBER(4) NOT NULL PRIMARY KEY, dias_futuros_estoque NUMBER(4)"},
        },
        {},
    };
    return schema;
}

}  // namespace hostdb::internal

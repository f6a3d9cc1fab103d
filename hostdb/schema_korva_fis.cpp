#include "hostdb/schema.h"

namespace hostdb::internal {

const SchemaDefinition& korvaFisSchema()
{
    static const SchemaDefinition schema{
        "KORVA_FIS",
        {
            {"korva_fis.empresa",
             "codigo_empresa NUMBER(4) NOT NULL PRIMARY KEY, razao_social VARCHAR2(100) NOT NULL, "
             "nome_fantasia VARCHAR2(60), sif VARCHAR2(10), logotipo BLOB"},
            {"korva_fis.inconsistencia_contabilizacao",
             "codigo_empresa NUMBER(4), data DATE, chave NUMBER, especie VARCHAR2(60), "
             "documento VARCHAR2(60), descricao_erro VARCHAR2(4000)"},
        },
        {},
    };
    return schema;
}

}  // namespace hostdb::internal

#include "hostdb/schema.h"

namespace hostdb::internal {

const SchemaDefinition& korvaSchema()
{
    static const SchemaDefinition schema{
        "KORVA",
        {
            {"korva.clausula_in",
             "numero NUMBER, chave NUMBER, gerar NUMBER, caracter VARCHAR2(4000), "
             "situacao VARCHAR2(100)"},
            {"korva.empresas_permitidas", "codigo_empresa NUMBER(4) NOT NULL PRIMARY KEY"},
            // Rights of a user on the windows; read by get_NO_INSERT/UPDATE/DELETE.
            {"korva.direito_usuario",
             "usuario VARCHAR2(30) NOT NULL PRIMARY KEY, no_insert NUMBER(1), "
             "no_update NUMBER(1), no_delete NUMBER(1)"},
            // Raw message fragments and their operator texts, for pkg_erro.mensagem_erro.
            {"korva.traducao_erro",
             "id_traducao_erro NUMBER NOT NULL PRIMARY KEY, chave VARCHAR2(200) NOT NULL, "
             "mensagem VARCHAR2(2000) NOT NULL"},
            // Database roles; the password is kept only as a salted PBKDF2 digest.
            {"korva.papel_acesso",
             "papel VARCHAR2(30) NOT NULL PRIMARY KEY, sal VARCHAR2(64) NOT NULL, "
             "hash_senha VARCHAR2(128) NOT NULL, iteracoes NUMBER(9) NOT NULL"},
        },
        {},
        // The host hands its session parameters over to the module here.
        {{"korva.korva_session", "name VARCHAR2(100) NOT NULL, c_value VARCHAR2(4000), n_value NUMBER"}},
    };
    return schema;
}

}  // namespace hostdb::internal

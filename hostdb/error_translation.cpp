#include <QString>

#include "hostdb/routines.h"
#include "hostdb/rows.h"
#include "platform/db/connection.h"

namespace hostdb::internal {

using platform::Variant;
using namespace platform::db;

namespace {

// Oracle's codes and the embedded engine's own texts for the same faults.
const std::vector<Row>& standardTranslations()
{
    static const std::vector<Row> rows{
        {1, "ORA-00001", "Registro já existe!"},
        {2, "UNIQUE constraint failed", "Registro já existe!"},
        {3, "ORA-02292", "Registro possui dependentes e não pode ser excluído!"},
        {4, "ORA-02291", "Registro relacionado não encontrado!"},
        {5, "FOREIGN KEY constraint failed", "Registro relacionado não encontrado ou com dependentes!"},
        {6, "ORA-01400", "Campo obrigatório não informado!"},
        {7, "NOT NULL constraint failed", "Campo obrigatório não informado!"},
        {8, "ORA-01438", "Valor maior que o permitido para o campo!"},
        {9, "ORA-12899", "Valor maior que o permitido para o campo!"},
        {10, "ORA-00054", "Registro bloqueado por outro usuário! Tente novamente."},
        {11, "database is locked", "Registro bloqueado por outro usuário! Tente novamente."},
        {12, "ORA-01979", "Senha da permissão de acesso inválida!"},
    };
    return rows;
}

}  // namespace

void insertErrorTranslations(Connection& connection)
{
    insertRows(connection, QStringLiteral("korva.traducao_erro"),
               {QStringLiteral("id_traducao_erro"), QStringLiteral("chave"), QStringLiteral("mensagem")},
               standardTranslations());
}

void installErrorRoutines(Connection& connection)
{
    // mensagem_erro(raw): the operator text of the first row whose key occurs in the raw
    // message; a message no row knows comes back unchanged.
    connection.registerFunction(
        QStringLiteral("korva.pkg_erro.mensagem_erro"), [](Connection& c, const RoutineArgs& args) {
            if (args.empty() || args.front().isEmpty()) return Variant::null();
            const QString raw = args.front().toText();
            const ResultSet known = c.execute(QStringLiteral(
                "SELECT chave, mensagem FROM korva.traducao_erro ORDER BY id_traducao_erro"));
            for (const auto& row : known.rows) {
                if (raw.contains(row.at(0).toText())) return row.at(1);
            }
            return Variant(raw);
        });
}

}  // namespace hostdb::internal

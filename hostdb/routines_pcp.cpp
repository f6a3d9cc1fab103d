#include <QString>

#include "hostdb/routines.h"
#include "hostdb/rows.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"

namespace hostdb::internal {

using platform::Variant;
using namespace platform::db;

namespace {

// Positions of the arguments of pkg_conta_corrente_lote.incluir that the account keeps.
struct AccountArgument {
    int position;
    const char* column;
};
constexpr AccountArgument kAccountArguments[] = {
    {0, "id_lote_entrada"},   {6, "sequencial_produto"},      {7, "codigo_almoxarifado"},
    {8, "numero_caixa"},      {9, "data_producao"},           {10, "peso"},
    {11, "id_lote_entrada_origem"}, {12, "tipo_movimento"},   {13, "especie_movimento"},
    {15, "estorno"},
};
constexpr size_t kIncluirArity = 17;

Variant includeAccountEntry(Connection& c, const RoutineArgs& args)
{
    if (args.size() != kIncluirArity)
        throw DatabaseError(QStringLiteral(
            "PLS-00306: wrong number or types of arguments in call to 'INCLUIR'"));
    QStringList columns{QStringLiteral("id_conta_corrente_lote")};
    QStringList values{QStringLiteral(":id_conta_corrente_lote")};
    std::vector<BindValue> params{{QStringLiteral("id_conta_corrente_lote"), ftFloat,
                                   nextId(c, QStringLiteral("korva_pcp.sq_conta_corrente_lote"))}};
    for (const AccountArgument& argument : kAccountArguments) {
        const QString column = QString::fromLatin1(argument.column);
        const Variant& value = args.at(static_cast<size_t>(argument.position));
        columns << column;
        values << QLatin1Char(':') + column;
        params.push_back({column, bindTypeOf(value), value});
    }
    columns << QStringLiteral("data_criacao");
    values << QStringLiteral("SYSDATE");
    c.execute(QStringLiteral("INSERT INTO korva_pcp.conta_corrente_lote (%1) VALUES (%2)")
                  .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
              params);
    return Variant::null();
}

QString alphanumericCode(qint64 number, int width)
{
    const QString digits = QString::number(number, 36).toUpper();
    return digits.rightJustified(width, QLatin1Char('0'));
}

}  // namespace

void installPcpRoutines(Connection& connection)
{
    // pkg_conta_corrente_lote.incluir(17 arguments): records a stock movement of a box
    // in the lot account, dated now.
    connection.registerProcedure(QStringLiteral("korva_pcp.pkg_conta_corrente_lote.incluir"),
                                 includeAccountEntry);
    // sequence_alphanumerico(n, width): n in base 36, left-padded with '0' to width.
    connection.registerFunction(
        QStringLiteral("korva_pcp.sequence_alphanumerico"), [](Connection&, const RoutineArgs& args) {
            if (args.size() < 2 || args.at(0).isEmpty()) return Variant::null();
            const int width = args.at(1).isEmpty() ? 0 : static_cast<int>(args.at(1).toInteger());
            return Variant(alphanumericCode(args.at(0).toInteger(), width));
        });
    // situacao_tabela_pcp(id): 'Iniciada' once the programme has a start, else 'Não Iniciada'.
    connection.registerFunction(
        QStringLiteral("korva_pcp.pkg_historico_horas_tabela_pcp.situacao_tabela_pcp"),
        [](Connection& c, const RoutineArgs& args) {
            const Variant id = args.empty() ? Variant::null() : args.front();
            const ResultSet started = c.execute(
                QStringLiteral("SELECT COUNT(*) FROM korva_pcp.historico_horas_tabela_pcp "
                               "WHERE id_tabela_pcp = :id_tabela_pcp AND data_inicio IS NOT NULL"),
                {{QStringLiteral("id_tabela_pcp"), ftFloat, id}});
            const bool begun = started.rows.front().front().toInteger() > 0;
            return Variant(begun ? QStringLiteral("Iniciada") : QStringLiteral("Não Iniciada"));
        });
}

}  // namespace hostdb::internal

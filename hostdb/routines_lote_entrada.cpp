#include <QString>

#include "hostdb/routines.h"
#include "platform/db/connection.h"

namespace hostdb::internal {

using platform::Variant;
using namespace platform::db;

namespace {

const QString kCancelando = QStringLiteral("korva_pcp.pkg_lote_entrada.v_cancelando_impressao");
const QString kMotivo = QStringLiteral("korva_pcp.pkg_lote_entrada.v_motivo_nao_impressao");

// Called by the delete trigger of lote_entrada for each deleted box: while the printing
// station takes a box back (v_cancelando_impressao = 1) the box and the reason are kept.
Variant recordBoxNotPrinted(Connection& c, const RoutineArgs& args)
{
    const Variant cancelando = c.packageVariable(kCancelando);
    if (cancelando.isEmpty() || cancelando.toNumber() != 1 || args.size() != 2) return Variant::null();
    c.execute(QStringLiteral("INSERT INTO korva_pcp.lote_entrada_nao_impressa "
                             "(id_lote_entrada, numero_caixa, motivo, data_registro) "
                             "VALUES (:id_lote_entrada, :numero_caixa, :motivo, SYSDATE)"),
              {{QStringLiteral("id_lote_entrada"), ftFloat, args[0]},
               {QStringLiteral("numero_caixa"), ftString, args[1]},
               {QStringLiteral("motivo"), ftString, c.packageVariable(kMotivo)}});
    return Variant::null();
}

// Called by the delete trigger of lote_entrada for each deleted box, as the plant's
// database does: the box's pieces per slaughter lot and its automatic-production entry
// go with it, and its internal labels are free again.
Variant deleteBoxDependents(Connection& c, const RoutineArgs& args)
{
    if (args.size() != 1) return Variant::null();
    static const QString kStatements[] = {
        QStringLiteral("DELETE FROM korva_pcp.lote_entrada_lote_abate WHERE id_lote_entrada = :id_lote_entrada"),
        QStringLiteral("DELETE FROM korva_pcp.producao_automatica WHERE id_lote_entrada = :id_lote_entrada"),
        QStringLiteral("UPDATE korva_pcp.etiqueta_interna SET id_lote_entrada = NULL WHERE id_lote_entrada = :id_lote_entrada"),
    };
    for (const QString& statement : kStatements) {
        c.execute(statement, {{QStringLiteral("id_lote_entrada"), ftFloat, args[0]}});
    }
    return Variant::null();
}

}  // namespace

void initialisePackageVariables(Connection& connection)
{
    if (connection.packageVariable(kCancelando).isEmpty()) connection.setPackageVariable(kCancelando, 0);
}

void installLoteEntradaRoutines(Connection& connection)
{
    initialisePackageVariables(connection);
    connection.registerFunction(QStringLiteral("korva_pcp.pkg_lote_entrada.registra_nao_impressa"),
                                recordBoxNotPrinted);
    connection.registerFunction(QStringLiteral("korva_pcp.pkg_lote_entrada.exclui_dependentes"), deleteBoxDependents);
}

void createLoteEntradaTriggers(Connection& connection)
{
    connection.execute(QStringLiteral(
        "CREATE TRIGGER korva_pcp.lote_entrada_exclusao AFTER DELETE ON korva_pcp.lote_entrada "
        "BEGIN SELECT korva_pcp.pkg_lote_entrada.registra_nao_impressa(old.id_lote_entrada, "
        "old.numero_caixa); "
        "SELECT korva_pcp.pkg_lote_entrada.exclui_dependentes(old.id_lote_entrada); END"));
}

}  // namespace hostdb::internal

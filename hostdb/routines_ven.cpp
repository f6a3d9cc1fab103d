#include <QString>

#include "hostdb/routines.h"
#include "platform/db/connection.h"

namespace hostdb::internal {

using platform::Variant;
using namespace platform::db;

void installVenRoutines(Connection& connection)
{
    // pkg_layout_exp.setar_data_utilizacao(id): stamps the layout as used now and counts the use.
    connection.registerProcedure(
        QStringLiteral("korva_ven.pkg_layout_exp.setar_data_utilizacao"),
        [](Connection& c, const RoutineArgs& args) {
            const Variant id = args.empty() ? Variant::null() : args.front();
            c.execute(QStringLiteral("UPDATE korva_ven.layout_exp "
                                     "SET data_utilizacao = SYSDATE, "
                                     "qtde_utilizacao = NVL(qtde_utilizacao, 0) + 1 "
                                     "WHERE id_layout_exp = :id_layout_exp"),
                      {{QStringLiteral("id_layout_exp"), ftFloat, id}});
            return Variant::null();
        });
}

}  // namespace hostdb::internal

#include <QString>
#include <array>

#include "hostdb/routines.h"
#include "platform/db/connection.h"

namespace hostdb::internal {

using platform::Variant;
using namespace platform::db;

namespace {

const QString kCompany = QStringLiteral("korva.pkg_korva.empresa");
const QString kNlsNumericCharacters = QStringLiteral("korva.set_nls_parameters.nls_numeric_characters");
const QString kNlsDateFormat = QStringLiteral("korva.set_nls_parameters.nls_date_format");

// A right of the session user from korva.direito_usuario; Null when the user has no row.
Variant userRight(Connection& connection, const QString& column)
{
    const ResultSet result = connection.execute(
        QStringLiteral("SELECT %1 FROM korva.direito_usuario WHERE UPPER(usuario) = UPPER(:usuario)")
            .arg(column),
        {{QStringLiteral("usuario"), ftString, connection.user()}});
    return result.rows.empty() ? Variant::null() : result.rows.front().front();
}

}  // namespace

void installKorvaRoutines(Connection& connection)
{
    // SET_EMPRESA(n): makes n the session's current company.
    connection.registerProcedure(
        QStringLiteral("korva.pkg_korva.set_empresa"), [](Connection& c, const RoutineArgs& args) {
            const Variant company = args.empty() || args.front().isEmpty()
                                        ? Variant::null()
                                        : Variant(args.front().toInteger());
            c.setPackageVariable(kCompany, company);
            return Variant::null();
        });
    // GET_EMPRESA: the session's current company, Null until one was set.
    connection.registerFunction(
        QStringLiteral("korva.pkg_korva.get_empresa"), [](Connection& c, const RoutineArgs&) {
            const Variant company = c.packageVariable(kCompany);
            return company.isEmpty() ? Variant::null() : company;
        });
    // get_NO_INSERT / get_NO_UPDATE / get_NO_DELETE: 1 when the user may not do it.
    static const std::array<std::pair<const char*, const char*>, 3> rights{{
        {"korva.pkg_korva.get_no_insert", "no_insert"},
        {"korva.pkg_korva.get_no_update", "no_update"},
        {"korva.pkg_korva.get_no_delete", "no_delete"},
    }};
    for (const auto& [routine, column] : rights) {
        const QString columnName = QString::fromLatin1(column);
        connection.registerFunction(QString::fromLatin1(routine),
                                    [columnName](Connection& c, const RoutineArgs&) {
                                        return userRight(c, columnName);
                                    });
    }
    // SET_NLS_PARAMETERS: records the session's national settings; nothing reads them here.
    connection.registerProcedure(
        QStringLiteral("korva.set_nls_parameters"), [](Connection& c, const RoutineArgs&) {
            c.setPackageVariable(kNlsNumericCharacters, QStringLiteral(",."));
            c.setPackageVariable(kNlsDateFormat, QStringLiteral("DD/MM/YYYY"));
            return Variant::null();
        });
}

}  // namespace hostdb::internal

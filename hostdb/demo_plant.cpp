#include <QDate>

#include "hostdb/demo.h"
#include "hostdb/demoplant.h"
#include "hostdb/hostdb.h"

namespace hostdb {

void seedDemoPlant(platform::db::Connection& connection, const DemoOptions& options)
{
    const platform::DateTime today = platform::DateTime::fromDate(QDate::currentDate());
    internal::seedCatalog(connection);
    internal::seedLayouts(connection);
    const QString user = databaseUser(options.user);
    internal::seedLines(connection, user);
    internal::seedProduction(connection, user, today);
    internal::seedTracing(connection, today);
    recordDemoDay(connection, today);
    if (!options.rolePassword.isEmpty())
        createRole(connection, QString::fromLatin1(demo::kRole), options.rolePassword);
}

}  // namespace hostdb

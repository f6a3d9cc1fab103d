#include "platform/db/sessionoptions.h"

#include <map>

#include "platform/db/errors.h"

namespace platform::db {

bool commitWaits(const dialect::Translation& t) {
    static const std::map<QString, bool> kWaits = {
        {QStringLiteral("WAIT"), true}, {QStringLiteral("FORCE_WAIT"), true}, {QStringLiteral("NOWAIT"), false}};
    if (t.option != QLatin1String("COMMIT_WAIT")) {
        throw DatabaseError(QStringLiteral("ORA-02248: invalid option for ALTER SESSION"));
    }
    const auto it = kWaits.find(t.value);
    if (it == kWaits.end()) {
        throw DatabaseError(QStringLiteral("ORA-02097: parameter cannot be modified because specified value is invalid"));
    }
    return it->second;
}

QString withoutPassword(QString message, const QString& password) {
    if (password.isEmpty()) return message;
    return message.replace(password, QStringLiteral("********"));
}

}  // namespace platform::db

#include "platform/db/transactionend.h"

#include <QStringList>

namespace platform::db {

std::optional<TransactionEnd> transactionEnd(const dialect::Translation& t) {
    QString text = t.sql.simplified().toUpper();
    if (text.endsWith(QLatin1Char(';'))) text.chop(1);
    const QStringList words = text.trimmed().split(QLatin1Char(' '));
    const QString first = words.value(0);
    const bool plain = words.size() == 1 || (words.size() == 2 && words[1] == QLatin1String("WORK"));
    if (plain && first == QLatin1String("COMMIT")) return TransactionEnd::Commit;
    if (plain && first == QLatin1String("ROLLBACK")) return TransactionEnd::Rollback;
    return std::nullopt;
}

}  // namespace platform::db

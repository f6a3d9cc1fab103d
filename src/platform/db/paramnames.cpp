#include <QStringList>

#include "platform/db/errors.h"
#include "platform/db/param.h"
#include "platform/db/sqltokenizer.h"

namespace platform::db {

QStringList parseParameterNames(const QString& sql) {
    QStringList names;
    std::vector<dialect::Token> tokens;
    try {
        tokens = dialect::tokenize(sql);
    } catch (const DatabaseError&) {
        return names;  // the statement fails with the reason when it runs
    }
    for (const dialect::Token& t : tokens) {
        if (t.kind == dialect::Token::Kind::Parameter && !names.contains(t.text, Qt::CaseInsensitive)) names << t.text;
    }
    return names;
}

}  // namespace platform::db

/*
 * Rebuilds a statement's text for the server token by token, using translate() mainly to learn
 * what kind of statement it is. For queries, DML and DDL the SQL and parameter list are made anew
 * from the Oracle text; a block throws, and the remaining kinds pass through as translate() left
 * them. The parameter list and the numbers in the SQL belong together: the name at index 0 is $1,
 * so values must be bound in list order.
 */
#include "platform/db/pgtemporarytranslation.h"

#include <QHash>

#include "platform/db/errors.h"
#include "platform/db/sqltokenizer.h"

namespace platform::db::dialect::pg {

namespace {

// Oracle's column types in a table's definition.
const QHash<QString, QString> kTypes = {
    {QStringLiteral("NUMBER"), QStringLiteral("numeric")},
    {QStringLiteral("VARCHAR2"), QStringLiteral("varchar")},
    {QStringLiteral("DATE"), QStringLiteral("timestamp(0)")},
    {QStringLiteral("CLOB"), QStringLiteral("text")},
};

QString serverText(const std::vector<Token>& tokens, bool definition, QStringList& parameters) {
    QString sql;
    for (const Token& t : tokens) {
        if (definition && t.kind == Token::Kind::Word && kTypes.contains(t.text.toUpper())) {
            sql += kTypes.value(t.text.toUpper());
            continue;
        }
        QString name;
        if (t.kind == Token::Kind::Parameter) name = t.text.toUpper();
        if (t.isWord(u"USER")) name = QStringLiteral("__USER");
        if (t.isWord(u"SYSDATE")) {
            sql += QStringLiteral("oracle.sysdate()");
        } else if (name.isEmpty()) {
            sql += t.isSymbol(u"::") ? QStringLiteral(":") : t.text;
        } else {
            // A repeated name keeps its first number: a, b, A give $1, $2, $1.
            if (!parameters.contains(name)) parameters << name;
            sql += QLatin1Char('$') + QString::number(parameters.indexOf(name) + 1);
        }
    }
    return sql;
}

}  // namespace

Translation translateTemporary(const QString& oracleSql, const Catalog& catalog) {
    Translation out = translate(oracleSql, catalog);
    switch (out.kind) {
    case StatementKind::Select:
    case StatementKind::Dml:
    case StatementKind::Ddl:
        // serverText numbers by position in this list, so a name left over here would shift the
        // first new one to $2.
        out.parameters.clear();
        out.columnTypes.clear();
        out.sql = serverText(tokenize(oracleSql), out.kind == StatementKind::Ddl, out.parameters);
        break;
    case StatementKind::Block: throw DatabaseError(QStringLiteral("Blocks are not yet supported on the server engine"));
    default: break;
    }
    return out;
}

}  // namespace platform::db::dialect::pg

#include "framework/togglesort.h"

#include "framework/statementmarkers.h"

namespace {

const QString kAscending = QStringLiteral(" ASC /* ORDER ASC */");
const QString kDescending = QStringLiteral(" DESC /* ORDER DESC */");
const QString kWhere = QStringLiteral("where");
const QString kOrderBy = QStringLiteral("order by");

// The text after a word and the one character that follows it, up to `end`.
QString after(const QString& text, qsizetype word, qsizetype length, qsizetype end) {
    const qsizetype from = word + length + 1;
    return from < end ? text.mid(from, end - from) : QString();
}

}  // namespace

QString toggledSortStatement(const QString& statement, const QString& fieldName) {
    const QString lower = statement.toLower();
    const qsizetype where = lower.indexOf(kWhere);
    const qsizetype order = lower.indexOf(kOrderBy);
    const qsizetype end = statement.size() - 2;  // the final line break
    qsizetype cut = statement.size();
    if (where >= 0) cut = where;
    if (order >= 0 && order < cut) cut = order;
    QString result = statement.left(cut);
    const QString condition =
        where >= 0 ? after(statement, where, kWhere.size(), order > where ? order : end).trimmed() : QString();
    if (!condition.isEmpty()) result += QStringLiteral(" where ") + condition;
    const QString oldOrder = order >= 0 ? after(statement, order, kOrderBy.size(), end) : QString();
    const QString column = quotedName(fieldName);
    const QString direction =
        statement.contains(QStringLiteral(" order by ") + column + kAscending) ? kDescending : kAscending;
    if (oldOrder != column) result += QStringLiteral(" order by ") + column + direction;
    return result;
}

#include <QStringList>

#include "platform/db/param.h"

namespace platform::db {

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// The position after a literal or quoted identifier that opens at `from` with `quote`;
// a doubled quote stands for itself.
qsizetype skipQuoted(const QString& sql, qsizetype from, QChar quote) {
    qsizetype i = from + 1;
    while (i < sql.size()) {
        if (sql.at(i) == quote) {
            if (i + 1 < sql.size() && sql.at(i + 1) == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

qsizetype skipTo(const QString& sql, qsizetype from, const QString& end) {
    const qsizetype at = sql.indexOf(end, from);
    return at < 0 ? sql.size() : at + end.size();
}

}  // namespace

QStringList parseParameterNames(const QString& sql) {
    QStringList names;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = skipQuoted(sql, i, c);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            i = skipTo(sql, i + 2, QStringLiteral("\n"));
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            i = skipTo(sql, i + 2, QStringLiteral("*/"));
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            i += 2;
        } else if (c == QLatin1Char(':') && isNameChar(next)) {
            qsizetype end = i + 1;
            while (end < sql.size() && isNameChar(sql.at(end))) ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            if (!names.contains(name, Qt::CaseInsensitive)) names << name;
            i = end;
        } else {
            ++i;
        }
    }
    return names;
}

}  // namespace platform::db

#include "framework/statementmarkers.h"

int markerLine(const QStringList& lines, const QString& marker) {
    for (int i = static_cast<int>(lines.size()) - 1; i > 0; --i) {
        if (lines.at(i).contains(marker)) return i;
    }
    return -1;
}

QString quotedName(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QStringList sortedStatement(const QStringList& lines, const QString& fieldName, const QString& direction) {
    const bool hadWhere = lines.join(QLatin1Char('\n')).contains(kWhereMarker);
    QStringList out = lines;
    if (const int order = markerLine(out, kOrderByMarker); order > 0) out = out.mid(0, order);
    if (!hadWhere) out << kWhereMarker;
    out << kOrderByMarker;
    QString orderBy = QStringLiteral("ORDER BY ") + quotedName(fieldName);
    if (!direction.isEmpty()) orderBy += QLatin1Char(' ') + direction;
    out << orderBy;
    return out;
}

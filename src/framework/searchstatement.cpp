#include "framework/searchstatement.h"

#include "framework/statementmarkers.h"

namespace {

struct OperatorRule {
    const char* text;
    const char* sql;
    const char* before;  // percent signs around the value
    const char* after;
};

// Any other operator text compares the value as it is.
constexpr OperatorRule kPatternOperators[] = {
    {"Contendo", "LIKE", "%", "%"},
    {"Iniciado", "LIKE", "", "%"},
    {"Finalizado", "LIKE", "%", ""},
};

const OperatorRule* patternRule(const QString& operador) {
    for (const OperatorRule& rule : kPatternOperators) {
        if (operador == QLatin1String(rule.text)) return &rule;
    }
    return nullptr;
}

}  // namespace

QStringList wrappedStatement(const QString& head, const QString& sql, const QString& tail) {
    return {head, sql, tail, kWhereMarker, kOrderByMarker};
}

int lastLineHolding(const QStringList& lines, const QString& text) {
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
        if (lines.at(i).contains(text)) return i;
    }
    return 0;
}

QStringList withCondition(const QStringList& lines, const QString& condition) {
    QStringList out = lines;
    const int where = lastLineHolding(out, kWhereMarker);
    const int order = lastLineHolding(out, kOrderByMarker);
    if (order > where) out.erase(out.begin() + where, out.begin() + order);
    out.insert(where, kWhereMarker);
    out.insert(where + 1, condition);
    return out;
}

QStringList withOrderBy(const QStringList& lines, const QString& fieldName) {
    QStringList out = lines.mid(0, lastLineHolding(lines, kOrderByMarker));
    out << kOrderByMarker << QStringLiteral("ORDER BY ") + quotedName(fieldName);
    return out;
}

QString searchComparison(const QString& operador) {
    const OperatorRule* rule = patternRule(operador);
    return (rule ? QLatin1String(rule->sql) : operador) + QStringLiteral(" :") + kSearchValueParam;
}

QString searchValue(const QString& operador, const QString& valor) {
    const OperatorRule* rule = patternRule(operador);
    const QString value = valor.trimmed();
    return rule ? QLatin1String(rule->before) + value + QLatin1String(rule->after) : value;
}

QString conditionLine(const QString& columnName, SearchCase searchCase, const QString& comparison) {
    QString column = quotedName(columnName);
    if (searchCase == SearchCase::Upper) column = QStringLiteral("Upper(%1)").arg(column);
    if (searchCase == SearchCase::Lower) column = QStringLiteral("Lower(%1)").arg(column);
    return QStringLiteral("WHERE ") + column + QLatin1Char(' ') + comparison;
}

QString caseFolded(const QString& text, SearchCase searchCase) {
    switch (searchCase) {
        case SearchCase::Upper: return text.toUpper();
        case SearchCase::Lower: return text.toLower();
        case SearchCase::Identical: break;
    }
    return text;
}

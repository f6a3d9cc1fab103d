#pragma once

#include <QString>
#include <QStringList>

// Statements of the lookup dialogs: the caller's SELECT wrapped between a head and a
// tail line, followed by the WHERE and ORDER BY markers. A search puts its condition
// line below the WHERE marker; a title sort its ordering below the ORDER BY marker.

enum class SearchCase { Upper, Lower, Identical };

// The parameter that carries the operator's search value: typed text never becomes
// part of the statement.
inline const QString kSearchValueParam = QStringLiteral("VALOR_PESQUISA");

QStringList wrappedStatement(const QString& head, const QString& sql, const QString& tail);

// The last line holding the text, 0 when none does.
int lastLineHolding(const QStringList& lines, const QString& text);

// The previous condition below the WHERE marker dropped (a sort below the ORDER BY
// marker kept), the new condition line right below the marker.
QStringList withCondition(const QStringList& lines, const QString& condition);

// Everything from the ORDER BY marker on replaced by the marker and an ascending order
// by the quoted field name.
QStringList withOrderBy(const QStringList& lines, const QString& fieldName);

// The comparison for an operator of the lists ("Contendo", "Iniciado", "Finalizado",
// "=", "<", ...) against the bound search value, and the value that goes with it
// (trimmed, with the operator's percent signs).
QString searchComparison(const QString& operador);
QString searchValue(const QString& operador, const QString& valor);

// "WHERE " + the quoted column (in Upper/Lower by the case option) + " " + comparison.
QString conditionLine(const QString& columnName, SearchCase searchCase, const QString& comparison);
// The typed text as the case option compares it.
QString caseFolded(const QString& text, SearchCase searchCase);

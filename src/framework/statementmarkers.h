#pragma once

#include <QString>
#include <QStringList>

// List statements hold marker lines: a filter writes its condition below the WHERE
// marker, a title-click sort its ordering below the ORDER BY marker.
inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// The last line holding the marker, or -1. A marker on the very first line counts as
// absent, as the statement's own text starts there.
int markerLine(const QStringList& lines, const QString& marker);

// A column name in double quotes, a double quote inside it doubled.
QString quotedName(const QString& name);

// The statement sorted by a column: the old order lines dropped, the WHERE marker
// added when the text had none, then the ORDER BY marker and "ORDER BY " + the quoted
// name, followed by " " + direction when one is given.
QStringList sortedStatement(const QStringList& lines, const QString& fieldName, const QString& direction = {});

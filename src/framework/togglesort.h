#pragma once

#include <QString>

// The title sort of a caller's own statement, which carries no markers: the text is cut
// at its first "where" and first "order by" (any letter case) and put together again
// with the old condition and an order by the quoted field name, ascending, or
// descending when it was ascending by that field already. Lines end with CR LF.
QString toggledSortStatement(const QString& statement, const QString& fieldName);

#pragma once

// Internal to platform/db: Oracle's date format models on dates held as days since
// 1899-12-30 (the fraction being the time of day).

#include <QString>

namespace platform::db::oracle {

// The date model used where Oracle would take the session's date format.
inline const QString kDefaultDateModel = QStringLiteral("DD/MM/YYYY");

// TO_CHAR(date, model) with the elements YYYY RRRR YY RR MM DD HH24 HH12 HH MI SS AM PM,
// the modifier FM, punctuation and "quoted text"; raises ORA-01821 for other elements.
QString formatDate(double days, const QString& model);
// Whether a format model is made of those elements only.
bool isDateModel(const QString& model);

// TO_DATE(text, model) with the same elements. Missing parts default as in Oracle: the
// current year and month, day 1, midnight. Raises Oracle's errors for text that does
// not fit.
double parseDate(const QString& text, const QString& model);

// TRUNC(date, unit): YYYY (and its spellings), Q, MM, DD, HH, MI; ORA-01899 otherwise.
double truncDate(double days, const QString& unit);

}  // namespace platform::db::oracle

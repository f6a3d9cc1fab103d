#pragma once

// Internal to platform/db: Oracle's date format models on dates held as days since
// 1899-12-30 (the fraction being the time of day).

#include <QString>
#include <QStringList>
#include <vector>

namespace platform::db::oracle {

// The date model used where Oracle would take the session's date format.
inline const QString kDefaultDateModel = QStringLiteral("DD/MM/YYYY");

// The language of month and day names: the session's, Portuguese unless it says otherwise.
enum class DateLanguage { Portuguese, Spanish, English };

// TO_CHAR(date, model) with the elements YYYY RRRR YY RR MM DD DDD D HH24 HH12 HH MI SS
// SSSSS AM PM A.M. P.M. AD BC A.D. B.C. Q WW IW J, the names MONTH MON DAY DY, the modifier FM,
// punctuation and "quoted text"; raises ORA-01821 naming any other element.
QString formatDate(double days, const QString& model, DateLanguage language = DateLanguage::Portuguese);
// A part of a date model cut at its month and day names: a name element as written
// (with whether FM is on there), or the text of the elements between names, with FM
// written before each element it acts on.
struct NamePiece {
    enum class Kind { Text, Month, MonthAbbreviation, Day, DayAbbreviation } kind;
    QString text;
    bool fill;
};
// The model's pieces; none when it names no month or day and has no FM, or is no date
// model.
std::vector<NamePiece> namePieces(const QString& model);
// The names a name piece writes in `language`, January or Sunday first, as TO_CHAR
// writes them.
QStringList writtenNames(const NamePiece& piece, DateLanguage language);

// Whether a format model has a date element (an unknown one after it is the date
// model's error).
bool isDateModel(const QString& model);

// TO_DATE(text, model) with the same elements but Q, WW and IW (ORA-01820). Missing parts
// default as in Oracle: the current year and month, day 1, midnight. Raises Oracle's
// errors for text that does not fit.
double parseDate(const QString& text, const QString& model, DateLanguage language = DateLanguage::Portuguese);

// ADD_MONTHS: the last day of a month stays the last day; a day the target month lacks
// becomes its last day.
double addMonths(double days, int months);
double lastDay(double days);
// MONTHS_BETWEEN: whole months when both days are the same day of the month or both
// last days, else the rest counted in 31sts of a month.
double monthsBetween(double later, double earlier);

// TRUNC(date, unit) and ROUND(date, unit) for every unit Oracle knows (CC, the year's
// and the ISO year's spellings, Q, the month's, WW, IW, W, the day's, the week's DAY DY D
// starting on Sunday, HH HH12 HH24, MI); ORA-01899 otherwise.
double truncDate(double days, const QString& unit);
double roundDate(double days, const QString& unit);
// NEXT_DAY: the first day after `days` named `dayName` (in full or abbreviated, in the
// date language or in English), at the same time of day; ORA-01846 for no day's name.
double nextDay(double days, const QString& dayName, DateLanguage language);
// TRUNC(date): the day, without reading a unit (balances truncate a date per row).
double truncDay(double days);

}  // namespace platform::db::oracle

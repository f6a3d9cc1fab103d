// TRUNC, ROUND and NEXT_DAY of dates: the periods Oracle's date units name.

#include <QDate>
#include <QHash>
#include <cmath>

#include "platform/core/datetime.h"
#include "platform/db/errors.h"
#include "platform/db/oracledate.h"

namespace platform::db::oracle {

namespace {

using namespace Qt::StringLiterals;

// Hour and Minute are worked out as steps of the time of day (withinDay()), the others as calendar
// periods in periodOf(), where a unit without a case of its own is treated as Day.
enum class Unit { Century, Year, IsoYear, Quarter, Month, YearWeek, IsoWeek, MonthWeek, Week, Day, Hour, Minute };

// Keys are upper case because unitOf() upper-cases the text before looking it up. D, DY and DAY
// name the week, while DD, DDD and J name the single day.
const QHash<QString, Unit> kUnits = {
    {u"CC"_s, Unit::Century},   {u"SCC"_s, Unit::Century},  {u"SYYYY"_s, Unit::Year},    {u"YYYY"_s, Unit::Year},
    {u"YEAR"_s, Unit::Year},    {u"SYEAR"_s, Unit::Year},   {u"YYY"_s, Unit::Year},      {u"YY"_s, Unit::Year},
    {u"Y"_s, Unit::Year},       {u"IYYY"_s, Unit::IsoYear}, {u"IYY"_s, Unit::IsoYear},   {u"IY"_s, Unit::IsoYear},
    {u"I"_s, Unit::IsoYear},    {u"Q"_s, Unit::Quarter},    {u"MONTH"_s, Unit::Month},   {u"MON"_s, Unit::Month},
    {u"MM"_s, Unit::Month},     {u"RM"_s, Unit::Month},     {u"WW"_s, Unit::YearWeek},   {u"IW"_s, Unit::IsoWeek},
    {u"W"_s, Unit::MonthWeek},  {u"DDD"_s, Unit::Day},      {u"DD"_s, Unit::Day},        {u"J"_s, Unit::Day},
    {u"DAY"_s, Unit::Week},     {u"DY"_s, Unit::Week},      {u"D"_s, Unit::Week},        {u"HH"_s, Unit::Hour},
    {u"HH12"_s, Unit::Hour},    {u"HH24"_s, Unit::Hour},    {u"MI"_s, Unit::Minute},
};

Unit unitOf(const QString& text) {
    const auto unit = kUnits.find(text.trimmed().toUpper());
    if (unit == kUnits.end()) throw DatabaseError(u"ORA-01899: bad precision specifier"_s);
    return unit.value();
}

double dayOf(const QDate& date) { return DateTime::fromDate(date).days(); }

// The Monday of the week that holds 4 January.
QDate isoYearStart(int year) {
    // 4 January is in ISO week 1 by definition. dayOfWeek() runs from 1 for Monday to 7 for
    // Sunday: 4 January 2024 is a Thursday (4), so it goes back 3 days to 1 January.
    const QDate fourth(year, 1, 4);
    return fourth.addDays(1 - fourth.dayOfWeek());
}

// Whole weeks counted from `first`.
QDate weekFrom(const QDate& first, const QDate& day) { return first.addDays(first.daysTo(day) / 7 * 7); }

// A period of a day or longer: where it starts, where the next starts, and from when
// ROUND goes to the next.
struct Period {
    QDate start;
    QDate next;
    double roundsUpFrom;
};

Period periodOf(const QDate& d, Unit unit) {
    switch (unit) {
    case Unit::Century: {
        // Centuries start in years ending in 01: 2000 gives 1999 / 100 * 100 + 1 = 1901, and 2001
        // gives 2001.
        const QDate start((d.year() - 1) / 100 * 100 + 1, 1, 1);
        return {start, start.addYears(100), dayOf(start.addYears(50))};
    }
    case Unit::Year: {
        const QDate start(d.year(), 1, 1);
        return {start, start.addYears(1), dayOf(start.addMonths(6))};
    }
    case Unit::IsoYear: {
        // Starts one year ahead because the last days of December can belong to the next ISO year:
        // that of 2025 starts on 30 December 2024. Early January can step back twice, as 1 January
        // 2023 is still in ISO year 2022.
        int year = d.year() + 1;
        while (isoYearStart(year) > d) --year;
        return {isoYearStart(year), isoYearStart(year + 1), dayOf(QDate(year, 7, 1))};
    }
    case Unit::Quarter: {
        // August gives (8 - 1) / 3 * 3 + 1 = 7, so July; ROUND goes up from the 16th of the
        // quarter's second month, here 16 August.
        const QDate start(d.year(), (d.month() - 1) / 3 * 3 + 1, 1);
        return {start, start.addMonths(3), dayOf(start.addMonths(1).addDays(15))};
    }
    case Unit::Month: {
        const QDate start(d.year(), d.month(), 1);
        // The 16th rounds up whatever the length of the month.
        return {start, start.addMonths(1), dayOf(start.addDays(15))};
    }
    case Unit::YearWeek:
    case Unit::IsoWeek:
    case Unit::MonthWeek:
    case Unit::Week: {
        // WW and W count from the 1st of the year or month, whatever weekday that is: the 20th
        // gives 19 / 7 * 7 = 14 days on, the 15th. For the week starting on Sunday, % 7 turns Qt's
        // 7 for Sunday into 0 days back.
        const QDate start = unit == Unit::YearWeek    ? weekFrom(QDate(d.year(), 1, 1), d)
                            : unit == Unit::MonthWeek ? weekFrom(QDate(d.year(), d.month(), 1), d)
                            : unit == Unit::IsoWeek   ? d.addDays(1 - d.dayOfWeek())
                                                      : d.addDays(-(d.dayOfWeek() % 7));
        // Half of seven days is noon of the fourth day.
        return {start, start.addDays(7), dayOf(start) + 3.5};
    }
    default: return {d, d.addDays(1), dayOf(d) + 0.5};
    }
}

// Hours and minutes: a whole day holds a whole number of them.
double timeStep(Unit unit) { return unit == Unit::Hour ? 1.0 / 24 : 1.0 / 1440; }

bool withinDay(Unit unit) { return unit == Unit::Hour || unit == Unit::Minute; }

// Time of day in whole steps, read to the second to keep binary fractions out.
double stepsIntoDay(double days, Unit unit) {
    // Ten o'clock held as 10/24 could come out just under 10 steps; as 36000 whole seconds it
    // gives exactly 10 hours. Taking the floor keeps the time of day positive for days before
    // 1899-12-30 too.
    const double seconds = std::round((days - std::floor(days)) * 86400.0);
    return std::floor(seconds / (timeStep(unit) * 86400.0));
}

}  // namespace

double truncDate(double days, const QString& unitText) {
    const Unit unit = unitOf(unitText);
    if (withinDay(unit)) return std::floor(days) + stepsIntoDay(days, unit) * timeStep(unit);
    return dayOf(periodOf(DateTime(days).date(), unit).start);
}

double roundDate(double days, const QString& unitText) {
    const Unit unit = unitOf(unitText);
    if (withinDay(unit)) {
        // The rest past the cut is again read in whole seconds, so that an exact half is seen as
        // one: 10:30:00 leaves 1800 s, and 1800 * 2 >= 3600 goes to 11:00.
        const double start = truncDate(days, unitText);
        const double seconds = std::round((days - start) * 86400.0);
        return seconds * 2 >= timeStep(unit) * 86400.0 ? start + timeStep(unit) : start;
    }
    const Period p = periodOf(DateTime(days).date(), unit);
    // Compares with the time of day included, since days and weeks turn at noon; the turning point
    // itself already rounds up.
    return dayOf(days >= p.roundsUpFrom ? p.next : p.start);
}

double nextDay(double days, const QString& dayName, DateLanguage language) {
    const QString wanted = dayName.trimmed().toUpper();
    for (const DateLanguage names : {language, DateLanguage::English}) {
        for (const NamePiece::Kind kind : {NamePiece::Kind::Day, NamePiece::Kind::DayAbbreviation}) {
            // The upper-case element gives upper-case names, matching `wanted`, and FM (true)
            // keeps the padding blanks off them.
            const QStringList written = writtenNames({kind, kind == NamePiece::Kind::Day ? u"DAY"_s : u"DY"_s, true}, names);
            const qsizetype sundayFirst = written.indexOf(wanted);
            if (sundayFirst < 0) continue;
            const QDate from = DateTime(days).date();
            // Gives 1 to 7, never 0: from a Wednesday (3) to Friday (5) it is (5 - 3 + 6) % 7 + 1
            // = 2, and from a Friday to Friday 6 % 7 + 1 = 7.
            const int ahead = (static_cast<int>(sundayFirst) - from.dayOfWeek() % 7 + 6) % 7 + 1;
            return days + ahead;
        }
    }
    throw DatabaseError(u"ORA-01846: not a valid day of the week"_s);
}

}  // namespace platform::db::oracle

#include "platform/db/oracledate.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/core/datetime.h"
#include "platform/db/errors.h"

namespace platform::db::oracle {

using namespace Qt::StringLiterals;

namespace {

enum class Field {
    Year, RoundYear, Year2, RoundYear2, Month, Day, Hour24, Hour12, Minute, Second, DayOfYear, DayOfWeek,
    Quarter, WeekOfYear, IsoWeek, Julian, SecondOfDay, MonthName, MonthAbbreviation, DayName, DayAbbreviation,
    Meridian, Era, FillMode, Literal
};

struct DateElement {
    QStringView name;
    Field field;
    int width;
};

// Longest names first, so that HH24 wins over HH and DDD over DD and D. Names are
// padded to the longest name of their kind unless FM is on.
constexpr std::array<DateElement, 31> kElements = {{
    {u"A.M.", Field::Meridian, 4}, {u"P.M.", Field::Meridian, 4}, {u"A.D.", Field::Era, 4},
    {u"B.C.", Field::Era, 4}, {u"AD", Field::Era, 2}, {u"BC", Field::Era, 2},
    {u"SSSSS", Field::SecondOfDay, 5}, {u"MONTH", Field::MonthName, 0}, {u"HH24", Field::Hour24, 2},
    {u"HH12", Field::Hour12, 2}, {u"YYYY", Field::Year, 4}, {u"RRRR", Field::RoundYear, 4},
    {u"DDD", Field::DayOfYear, 3}, {u"DAY", Field::DayName, 0}, {u"MON", Field::MonthAbbreviation, 0},
    {u"HH", Field::Hour12, 2}, {u"YY", Field::Year2, 2}, {u"RR", Field::RoundYear2, 2},
    {u"MM", Field::Month, 2}, {u"DD", Field::Day, 2}, {u"DY", Field::DayAbbreviation, 0},
    {u"MI", Field::Minute, 2}, {u"SS", Field::Second, 2}, {u"WW", Field::WeekOfYear, 2},
    {u"IW", Field::IsoWeek, 2}, {u"AM", Field::Meridian, 2}, {u"PM", Field::Meridian, 2},
    {u"FM", Field::FillMode, 0}, {u"D", Field::DayOfWeek, 1}, {u"Q", Field::Quarter, 1},
    {u"J", Field::Julian, 7},
}};

// Month and day names of each date language; weeks start on Sunday.
struct DateNames {
    QStringList months, monthAbbreviations, days, dayAbbreviations;
};

const std::array<DateNames, 3> kNames = {{
    {{u"JANEIRO"_s, u"FEVEREIRO"_s, u"MARÇO"_s, u"ABRIL"_s, u"MAIO"_s, u"JUNHO"_s, u"JULHO"_s, u"AGOSTO"_s,
      u"SETEMBRO"_s, u"OUTUBRO"_s, u"NOVEMBRO"_s, u"DEZEMBRO"_s},
     {u"JAN"_s, u"FEV"_s, u"MAR"_s, u"ABR"_s, u"MAI"_s, u"JUN"_s, u"JUL"_s, u"AGO"_s, u"SET"_s, u"OUT"_s, u"NOV"_s, u"DEZ"_s},
     {u"DOMINGO"_s, u"SEGUNDA-FEIRA"_s, u"TERÇA-FEIRA"_s, u"QUARTA-FEIRA"_s, u"QUINTA-FEIRA"_s, u"SEXTA-FEIRA"_s,
      u"SÁBADO"_s},
     {u"DOM"_s, u"SEG"_s, u"TER"_s, u"QUA"_s, u"QUI"_s, u"SEX"_s, u"SÁB"_s}},
    {{u"ENERO"_s, u"FEBRERO"_s, u"MARZO"_s, u"ABRIL"_s, u"MAYO"_s, u"JUNIO"_s, u"JULIO"_s, u"AGOSTO"_s,
      u"SEPTIEMBRE"_s, u"OCTUBRE"_s, u"NOVIEMBRE"_s, u"DICIEMBRE"_s},
     {u"ENE"_s, u"FEB"_s, u"MAR"_s, u"ABR"_s, u"MAY"_s, u"JUN"_s, u"JUL"_s, u"AGO"_s, u"SEP"_s, u"OCT"_s, u"NOV"_s, u"DIC"_s},
     {u"DOMINGO"_s, u"LUNES"_s, u"MARTES"_s, u"MIÉRCOLES"_s, u"JUEVES"_s, u"VIERNES"_s, u"SÁBADO"_s},
     {u"DOM"_s, u"LUN"_s, u"MAR"_s, u"MIÉ"_s, u"JUE"_s, u"VIE"_s, u"SÁB"_s}},
    {{u"JANUARY"_s, u"FEBRUARY"_s, u"MARCH"_s, u"APRIL"_s, u"MAY"_s, u"JUNE"_s, u"JULY"_s, u"AUGUST"_s,
      u"SEPTEMBER"_s, u"OCTOBER"_s, u"NOVEMBER"_s, u"DECEMBER"_s},
     {u"JAN"_s, u"FEB"_s, u"MAR"_s, u"APR"_s, u"MAY"_s, u"JUN"_s, u"JUL"_s, u"AUG"_s, u"SEP"_s, u"OCT"_s, u"NOV"_s, u"DEC"_s},
     {u"SUNDAY"_s, u"MONDAY"_s, u"TUESDAY"_s, u"WEDNESDAY"_s, u"THURSDAY"_s, u"FRIDAY"_s, u"SATURDAY"_s},
     {u"SUN"_s, u"MON"_s, u"TUE"_s, u"WED"_s, u"THU"_s, u"FRI"_s, u"SAT"_s}},
}};

const DateNames& namesIn(DateLanguage language) { return kNames.at(static_cast<size_t>(language)); }

// The names an element writes; none for a number.
const QStringList* namesOf(Field field, const DateNames& names) {
    switch (field) {
    case Field::MonthName: return &names.months;
    case Field::MonthAbbreviation: return &names.monthAbbreviations;
    case Field::DayName: return &names.days;
    case Field::DayAbbreviation: return &names.dayAbbreviations;
    default: return nullptr;
    }
}

// A name in the letter case of the element as written: MONTH, Month or month.
QString inCaseOf(const QString& name, const QString& element) {
    if (element.at(0).isLower()) return name.toLower();
    if (element.size() > 1 && element.at(1).isLower()) return name.left(1) + name.mid(1).toLower();
    return name;
}

// A name as TO_CHAR writes it: in the element's case, padded to the longest name of its
// kind unless FM is on.
QString writtenName(const QStringList& names, int index, const QString& element, bool fill) {
    const QString name = inCaseOf(names.at(index), element);
    if (fill) return name;
    const auto longest = std::max_element(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.size() < b.size();
    });
    return name.leftJustified(longest->size());
}

// The two words of a marker element (AM or PM, AD or BC), written with periods when the
// element is.
struct MarkerWords {
    Field field;
    QStringView first, second;
};
constexpr std::array<MarkerWords, 2> kMarkers = {{{Field::Meridian, u"AM", u"PM"}, {Field::Era, u"AD", u"BC"}}};

const MarkerWords& markerWords(Field field) {
    return *std::find_if(kMarkers.begin(), kMarkers.end(), [field](const MarkerWords& m) { return m.field == field; });
}

QString dotted(QStringView word) { return word.left(1).toString() + u'.' + word.mid(1).toString() + u'.'; }

struct Element {
    Field field;
    int width;
    QString text;  // a literal's text, or the element as written
};

// The elements of a model, or the first text that is no element.
struct Model {
    std::vector<Element> elements;
    QString unknown;
};

Model readModel(const QString& model) {
    std::vector<Element> out;
    for (qsizetype i = 0; i < model.size();) {
        const QChar c = model.at(i);
        if (c == u'"') {
            const qsizetype close = model.indexOf(u'"', i + 1);
            if (close < 0) return {out, model.mid(i)};
            out.push_back({Field::Literal, 0, model.mid(i + 1, close - i - 1)});
            i = close + 1;
            continue;
        }
        if (!c.isLetterOrNumber()) {
            out.push_back({Field::Literal, 0, QString(c)});
            ++i;
            continue;
        }
        const auto entry = std::find_if(kElements.begin(), kElements.end(), [&](const DateElement& e) {
            return QStringView(model).mid(i, e.name.size()).compare(e.name, Qt::CaseInsensitive) == 0;
        });
        if (entry == kElements.end()) {
            qsizetype end = i;
            while (end < model.size() && model.at(end).isLetterOrNumber()) ++end;
            return {out, model.mid(i, end - i)};
        }
        out.push_back({entry->field, entry->width, model.mid(i, entry->name.size())});
        i += entry->name.size();
    }
    return {out, {}};
}

std::vector<Element> elements(const QString& model) {
    Model out = readModel(model);
    if (!out.unknown.isEmpty())
        throw DatabaseError(u"ORA-01821: date format not recognized: "_s + out.unknown);
    return std::move(out.elements);
}

struct Parts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};

Parts partsOf(double days) {
    const DateTime dt(days);
    const QDate d = dt.date();
    const QTime t = dt.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

double daysOf(const Parts& p) {
    // UTC: a wall-clock time that a daylight-saving change skips is still a valid date here.
    const QDateTime wall(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second), Qt::UTC);
    return DateTime::fromLocal(wall).days();
}

int numericValue(const Parts& p, Field field) {
    const QDate date(p.year, p.month, p.day);
    switch (field) {
    case Field::DayOfYear: return date.dayOfYear();
    case Field::DayOfWeek: return date.dayOfWeek() % 7 + 1;
    case Field::Quarter: return (p.month - 1) / 3 + 1;
    case Field::WeekOfYear: return (date.dayOfYear() - 1) / 7 + 1;
    case Field::IsoWeek: return date.weekNumber();
    case Field::Julian: return static_cast<int>(date.toJulianDay());
    case Field::SecondOfDay: return p.hour * 3600 + p.minute * 60 + p.second;
    case Field::MonthName:
    case Field::MonthAbbreviation: return p.month - 1;
    case Field::DayName:
    case Field::DayAbbreviation: return date.dayOfWeek() % 7;
    case Field::Year2:
    case Field::RoundYear2: return p.year % 100;
    case Field::Month: return p.month;
    case Field::Day: return p.day;
    case Field::Hour24: return p.hour;
    case Field::Hour12: return p.hour % 12 == 0 ? 12 : p.hour % 12;
    case Field::Minute: return p.minute;
    case Field::Second: return p.second;
    default: return p.year;
    }
}

// The RR rule: a two-digit year lands in the century that keeps it nearest to today.
int roundYear(int twoDigits, int currentYear) {
    const int current = currentYear % 100;
    const int century = currentYear - current;
    if (twoDigits < 50) return current < 50 ? century + twoDigits : century + 100 + twoDigits;
    return current < 50 ? century - 100 + twoDigits : century + twoDigits;
}

void check(bool ok, const char* message) {
    if (!ok) throw DatabaseError(QString::fromLatin1(message));
}

class DateReader {
public:
    DateReader(const QString& text, const DateNames& names) : text_(text), names_(names) {
        const QDate today = QDate::currentDate();
        currentYear_ = today.year();
        parts_.year = today.year();
        parts_.month = today.month();
        parts_.day = 1;
    }

    double read(const std::vector<Element>& elements) {
        for (size_t i = 0; i < elements.size(); ++i) {
            if (pos_ >= text_.size()) break;  // the text may stop early
            joined_ = i + 1 < elements.size() && elements[i + 1].field != Field::Literal;
            element(elements[i]);
        }
        skip([](QChar c) { return c.isSpace(); });
        check(pos_ == text_.size(), "ORA-01830: date format picture ends before converting entire input string");
        if (dayOfYear_) {
            const QDate date = QDate(parts_.year, 1, 1).addDays(*dayOfYear_ - 1);
            check(*dayOfYear_ >= 1 && date.year() == parts_.year, "ORA-01848: day of year must be between 1 and 365 (366 for leap year)");
            parts_.month = date.month();
            parts_.day = date.day();
        }
        if (hour12_) {
            check(parts_.hour >= 1 && parts_.hour <= 12, "ORA-01849: hour must be between 1 and 12");
            parts_.hour = parts_.hour % 12 + (pm_ ? 12 : 0);
        }
        // Dates before the Christian era are out of this engine's range.
        check(!bc_ && parts_.year >= 1 && parts_.year <= 9999,
              "ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
        check(parts_.month >= 1 && parts_.month <= 12, "ORA-01843: not a valid month");
        check(parts_.day >= 1 && parts_.day <= QDate(parts_.year, parts_.month, 1).daysInMonth(),
              "ORA-01847: day of month must be between 1 and last day of month");
        check(parts_.hour <= 23, "ORA-01850: hour must be between 0 and 23");
        check(parts_.minute <= 59, "ORA-01851: minutes must be between 0 and 59");
        check(parts_.second <= 59, "ORA-01852: seconds must be between 0 and 59");
        return daysOf(parts_);
    }

private:
    void skip(bool (*pred)(QChar)) {
        while (pos_ < text_.size() && pred(text_.at(pos_))) ++pos_;
    }

    int number(int width) {
        skip([](QChar c) { return c.isSpace(); });
        const qsizetype start = pos_;
        while (pos_ < text_.size() && pos_ - start < width && text_.at(pos_).isDigit()) ++pos_;
        check(pos_ > start, "ORA-01858: a non-numeric character was found where a numeric was expected");
        digits_ = static_cast<int>(pos_ - start);
        return text_.mid(start, pos_ - start).toInt();
    }

    void element(const Element& e) {
        switch (e.field) {
        case Field::FillMode: return;
        case Field::Literal:
            // Punctuation need not match exactly; quoted words must.
            if (!e.text.at(0).isLetterOrNumber()) return skip([](QChar c) { return !c.isLetterOrNumber(); });
            check(QStringView(text_).mid(pos_, e.text.size()).compare(e.text, Qt::CaseInsensitive) == 0,
                  "ORA-01861: literal does not match format string");
            pos_ += e.text.size();
            return;
        case Field::MonthName:
        case Field::MonthAbbreviation: parts_.month = name(names_.months, names_.monthAbbreviations, "ORA-01843: not a valid month") + 1; return;
        case Field::DayName:
        case Field::DayAbbreviation: name(names_.days, names_.dayAbbreviations, "ORA-01846: not a valid day of the week"); return;
        case Field::Quarter:
        case Field::WeekOfYear:
        case Field::IsoWeek: check(false, "ORA-01820: format code cannot appear in date input format"); return;
        case Field::Meridian:
        case Field::Era: {
            // Either spelling reads, whichever the model has.
            const MarkerWords& m = markerWords(e.field);
            for (const QStringView word : {m.first, m.second}) {
                for (const QString& written : {dotted(word), word.toString()}) {
                    if (QStringView(text_).mid(pos_, written.size()).compare(written, Qt::CaseInsensitive) != 0) continue;
                    pos_ += written.size();
                    (e.field == Field::Meridian ? pm_ : bc_) = word == m.second;
                    return;
                }
            }
            check(false, e.field == Field::Meridian ? "ORA-01855: AM/A.M. or PM/P.M. required"
                                                    : "ORA-01856: BC/B.C. or AD/A.D. required");
            return;
        }
        default: break;
        }
        // RR takes a year of four digits too, unless another element follows it at once.
        const int value = number(e.field == Field::RoundYear2 && !joined_ ? 4 : e.width);
        switch (e.field) {
        case Field::Year: parts_.year = value; break;
        case Field::RoundYear:
        case Field::RoundYear2: parts_.year = digits_ <= 2 ? roundYear(value, currentYear_) : value; break;
        case Field::Year2: parts_.year = currentYear_ - currentYear_ % 100 + value; break;
        case Field::Month: parts_.month = value; break;
        case Field::Day: parts_.day = value; break;
        case Field::Hour12: hour12_ = true; [[fallthrough]];
        case Field::Hour24: parts_.hour = value; break;
        case Field::Minute: parts_.minute = value; break;
        case Field::DayOfYear: dayOfYear_ = value; break;
        case Field::DayOfWeek: break;
        case Field::Julian: {
            const QDate date = QDate::fromJulianDay(value);
            check(date.isValid() && date.year() >= 1, "ORA-01854: julian date must be between 1 and 5373484");
            parts_.year = date.year();
            parts_.month = date.month();
            parts_.day = date.day();
            break;
        }
        case Field::SecondOfDay:
            check(value < 86400, "ORA-01853: seconds in day must be between 0 and 86399");
            parts_.hour = value / 3600;
            parts_.minute = value / 60 % 60;
            parts_.second = value % 60;
            break;
        default: parts_.second = value; break;
        }
    }

    // The index of the full name or abbreviation at the reading position, longest first.
    int name(const QStringList& full, const QStringList& abbreviations, const char* invalid) {
        skip([](QChar c) { return c.isSpace(); });
        for (const QStringList* names : {&full, &abbreviations}) {
            for (qsizetype k = 0; k < names->size(); ++k) {
                const QString& n = names->at(k);
                if (QStringView(text_).mid(pos_, n.size()).compare(n, Qt::CaseInsensitive) != 0) continue;
                pos_ += n.size();
                return static_cast<int>(k);
            }
        }
        check(false, invalid);
        return 0;
    }

    const QString& text_;
    const DateNames& names_;
    qsizetype pos_ = 0;
    Parts parts_;
    int currentYear_ = 0;
    int digits_ = 0;
    bool joined_ = false;  // the element being read is followed at once by another
    std::optional<int> dayOfYear_;
    bool hour12_ = false;
    bool pm_ = false;
    bool bc_ = false;
};

}  // namespace

QString formatDate(double days, const QString& model, DateLanguage language) {
    const DateNames& dateNames = namesIn(language);
    const Parts p = partsOf(days);
    QString out;
    bool fill = false;
    for (const Element& e : elements(model)) {
        switch (e.field) {
        case Field::Literal: out += e.text; break;
        case Field::FillMode: fill = !fill; break;
        case Field::Meridian:
        case Field::Era: {
            const MarkerWords& m = markerWords(e.field);
            const bool second = e.field == Field::Meridian ? p.hour >= 12 : p.year <= 0;
            const QStringView word = second ? m.second : m.first;
            const QString written = e.text.contains(u'.') ? dotted(word) : word.toString();
            out += e.text.at(0).isLower() ? written.toLower() : written;
            break;
        }
        case Field::MonthName:
        case Field::MonthAbbreviation:
        case Field::DayName:
        case Field::DayAbbreviation: {
            out += writtenName(*namesOf(e.field, dateNames), numericValue(p, e.field), e.text, fill);
            break;
        }
        default: {
            const QString digits = QString::number(numericValue(p, e.field));
            out += fill ? digits : digits.rightJustified(e.width, u'0');
        }
        }
    }
    return out;
}

std::vector<NamePiece> namePieces(const QString& model) {
    static const QHash<Field, NamePiece::Kind> kKinds = {
        {Field::MonthName, NamePiece::Kind::Month},
        {Field::MonthAbbreviation, NamePiece::Kind::MonthAbbreviation},
        {Field::DayName, NamePiece::Kind::Day},
        {Field::DayAbbreviation, NamePiece::Kind::DayAbbreviation},
    };
    const Model m = readModel(model);
    if (!m.unknown.isEmpty()) return {};
    std::vector<NamePiece> out;
    bool fill = false, named = false, filled = false;
    for (const Element& e : m.elements) {
        fill = fill != (e.field == Field::FillMode);
        filled = filled || e.field == Field::FillMode;
        if (const auto kind = kKinds.constFind(e.field); kind != kKinds.cend()) {
            out.push_back({*kind, e.text, fill});
            named = true;
            continue;
        }
        if (e.field == Field::FillMode) continue;
        if (out.empty() || out.back().kind != NamePiece::Kind::Text) out.push_back({NamePiece::Kind::Text, {}, fill});
        const bool literal = e.field == Field::Literal;
        const bool bare = !literal || (e.text.size() == 1 && !e.text.at(0).isLetterOrNumber());
        // FM stays on until the next FM here; it is written before each element it acts on.
        out.back().text += (fill && !literal ? u"FM"_s : QString()) + (bare ? e.text : u'"' + e.text + u'"');
    }
    return named || filled ? out : std::vector<NamePiece>{};
}

QStringList writtenNames(const NamePiece& piece, DateLanguage language) {
    static const QHash<NamePiece::Kind, Field> kFields = {
        {NamePiece::Kind::Month, Field::MonthName},
        {NamePiece::Kind::MonthAbbreviation, Field::MonthAbbreviation},
        {NamePiece::Kind::Day, Field::DayName},
        {NamePiece::Kind::DayAbbreviation, Field::DayAbbreviation},
    };
    const QStringList& names = *namesOf(kFields.value(piece.kind), namesIn(language));
    QStringList out;
    for (int i = 0; i < names.size(); ++i) out << writtenName(names, i, piece.text, piece.fill);
    return out;
}

bool isDateModel(const QString& model) {
    const Model m = readModel(model);
    return std::any_of(m.elements.begin(), m.elements.end(), [](const Element& e) {
        return e.field != Field::Literal && e.field != Field::FillMode;
    });
}

double parseDate(const QString& text, const QString& model, DateLanguage language) {
    return DateReader(text, namesIn(language)).read(elements(model));
}

namespace {

double timeOfDay(double days) { return days - std::floor(days); }

bool isLastDay(const QDate& d) { return d.day() == d.daysInMonth(); }

}  // namespace

double addMonths(double days, int months) {
    const QDate from = DateTime(days).date();
    QDate to = from.addMonths(months);  // Qt keeps the day or takes the month's last
    if (isLastDay(from)) to = QDate(to.year(), to.month(), to.daysInMonth());
    return daysOf({to.year(), to.month(), to.day()}) + timeOfDay(days);
}

double lastDay(double days) {
    const QDate d = DateTime(days).date();
    return daysOf({d.year(), d.month(), d.daysInMonth()}) + timeOfDay(days);
}

double monthsBetween(double later, double earlier) {
    const QDate a = DateTime(later).date();
    const QDate b = DateTime(earlier).date();
    const int months = (a.year() - b.year()) * 12 + a.month() - b.month();
    if (a.day() == b.day() || (isLastDay(a) && isLastDay(b))) return months;
    return months + (a.day() - b.day() + timeOfDay(later) - timeOfDay(earlier)) / 31.0;
}

// The whole part, also before the epoch, where the time of day counts away from zero;
// + 0.0 turns -0 into 0.
double truncDay(double days) { return std::trunc(days) + 0.0; }

}  // namespace platform::db::oracle

#include "platform/core/dateformat.h"

#include <QStringList>
#include <map>

#include "platform/core/text.h"

namespace platform {

namespace {
// The picture letters of one or two digits: month, day, hour, minute (n), second.
const std::map<char16_t, int (*)(const QDate&, const QTime&)> kParts = {
    {u'm', [](const QDate& d, const QTime&) { return d.month(); }},
    {u'd', [](const QDate& d, const QTime&) { return d.day(); }},
    {u'h', [](const QDate&, const QTime& t) { return t.hour(); }},
    {u'n', [](const QDate&, const QTime& t) { return t.minute(); }},
    {u's', [](const QDate&, const QTime& t) { return t.second(); }},
};
}  // namespace

QString formatDatePicture(const QString& picture, DateTime value) {
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    qsizetype i = 0;
    auto run = [&](QChar letter) {
        qsizetype n = 0;
        while (i + n < picture.size() && picture.at(i + n).toLower() == letter) ++n;
        return n;
    };
    while (i < picture.size()) {
        const QChar c = picture.at(i).toLower();
        qsizetype n = 1;
        if (c == QLatin1Char('y')) {
            n = run(c);
            out += n >= 3 ? QString::number(date.year()).rightJustified(4, QLatin1Char('0'))
                          : QString::number(date.year() % 100).rightJustified(2, QLatin1Char('0'));
        } else if (const auto part = kParts.find(c.unicode()); part != kParts.end()) {
            n = qMin<qsizetype>(run(c), 2);
            const int v = part->second(date, time);
            out += n == 2 ? QString::number(v).rightJustified(2, QLatin1Char('0')) : QString::number(v);
        } else {
            out += picture.at(i);
        }
        i += n;
    }
    return out;
}

QString formatDate(DateTime value, const FormatSettings& settings) {
    return formatDatePicture(settings.shortDateFormat, value);
}

QString formatDateTime(DateTime value, const FormatSettings& settings) {
    QString out = formatDate(value, settings);
    const QTime t = value.time();
    if (t.msecsSinceStartOfDay() != 0) {
        out += QLatin1Char(' ') + formatDatePicture(settings.longTimeFormat, value);
    }
    return out;
}

bool textToDateTime(const QString& text, DateTime& value, const FormatSettings& settings) {
    const QString t = trimBlanks(text);
    const qsizetype space = t.indexOf(QLatin1Char(' '));
    const QString datePart = space < 0 ? t : t.left(space);
    const QString timePart = space < 0 ? QString() : trimBlanks(t.mid(space + 1));

    // The order of day, month and year follows the short date picture.
    QString order;
    for (QChar c : settings.shortDateFormat.toLower()) {
        if ((c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y')) &&
            !order.contains(c)) {
            order += c;
        }
    }
    const QStringList parts = datePart.split(QLatin1Char('/'));
    if (parts.size() != 3 || order.size() != 3) return false;
    int day = 0, month = 0, year = 0;
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        const int v = parts.at(k).toInt(&ok);
        if (!ok || parts.at(k).isEmpty()) return false;
        const QChar which = order.at(k);
        if (which == QLatin1Char('d')) day = v;
        else if (which == QLatin1Char('m')) month = v;
        else {
            year = v;
            if (parts.at(k).size() <= 2) year += year < 50 ? 2000 : 1900;
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid()) return false;
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        const QStringList tp = timePart.split(QLatin1Char(':'));
        if (tp.size() < 2 || tp.size() > 3) return false;
        int hms[3] = {0, 0, 0};
        for (int k = 0; k < tp.size(); ++k) {
            bool ok = false;
            hms[k] = tp.at(k).toInt(&ok);
            if (!ok) return false;
        }
        time = QTime(hms[0], hms[1], hms[2]);
        if (!time.isValid()) return false;
    }
    value = DateTime::fromLocal(QDateTime(date, time));
    return true;
}

}  // namespace platform

#include "platform/db/oraclenumber.h"

#include <QRegularExpression>
#include <cmath>

#include "platform/core/numberformat.h"
#include "platform/db/errors.h"

namespace platform::db::oracle {

using namespace Qt::StringLiterals;

namespace {

// Digits a double carries faithfully: arithmetic noise beyond them (1.1 * 1000 =
// 1100.0000000000002) is no part of the decimal value Oracle would hold.
constexpr int kSignificantDigits = 15;
// Longer plain texts are written with an exponent.
constexpr qsizetype kLongestPlainText = 40;

DecimalDigits digitsOf(double value) { return decimalDigits(value, kSignificantDigits); }

// Integer and fraction digits without the sign; the integer part is empty for zero.
std::pair<QString, QString> split(DecimalDigits d) {
    d.negative = false;
    const QString plain = plainDecimal(d, u'.');
    const qsizetype point = plain.indexOf(u'.');
    QString integer = point < 0 ? plain : plain.left(point);
    if (integer == u"0") integer.clear();
    return {integer, point < 0 ? QString() : plain.mid(point + 1)};
}

struct Model {
    bool fm = false;
    QString elements;           // upper case, FM removed
    qsizetype point = -1;       // position of the decimal element
    int integerDigits = 0;
    int decimals = 0;
    int firstForced = -1;       // digit position (from the left) of the first 0 before the point
    int keptDecimals = 0;       // decimals up to the last 0 after the point: FM keeps them
};

std::optional<Model> readModel(const QString& text) {
    Model m;
    m.elements = text.toUpper();
    if (m.elements.startsWith(u"FM")) {
        m.fm = true;
        m.elements.remove(0, 2);
    }
    for (qsizetype i = 0; i < m.elements.size(); ++i) {
        const QChar c = m.elements.at(i);
        if ((c == u'9' || c == u'0') && m.point < 0) {
            if (c == u'0' && m.firstForced < 0) m.firstForced = m.integerDigits;
            ++m.integerDigits;
        } else if (c == u'9' || c == u'0') {
            ++m.decimals;
            if (c == u'0') m.keptDecimals = m.decimals;
        } else if ((c == u'.' || c == u'D') && m.point < 0) {
            m.point = i;
        } else if ((c != u',' && c != u'G') || m.point >= 0) {
            return std::nullopt;
        }
    }
    return m;
}

Model model(const QString& text) {
    const auto m = readModel(text);
    if (!m) throw DatabaseError(u"ORA-01481: invalid number format model"_s);
    return *m;
}

}  // namespace

NumericCharacters numericCharacters(const QString& nlsParameters) {
    static const QRegularExpression all(uR"(^\s*(NLS_\w+\s*=\s*'[^']*'\s*)*$)"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression numeric(uR"(NLS_NUMERIC_CHARACTERS\s*=\s*'(.)(.)')"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = numeric.match(nlsParameters);
    const bool wellFormed = all.match(nlsParameters).hasMatch() &&
                            (!match.hasMatch() || match.captured(1) != match.captured(2));
    if (!wellFormed) throw DatabaseError(u"ORA-12702: invalid NLS parameter string used in SQL function"_s);
    if (!match.hasMatch()) return {};
    return {match.captured(1).at(0), match.captured(2).at(0)};
}

QString numberText(double value) {
    if (std::isnan(value)) return u"Nan"_s;
    if (std::isinf(value)) return value > 0 ? u"Inf"_s : u"-Inf"_s;
    const DecimalDigits d = digitsOf(value);
    if (d.digits.isEmpty()) return u"0"_s;
    const auto [integer, fraction] = split(d);
    QString text = fraction.isEmpty() ? integer : integer + u'.' + fraction;
    if (text.size() > kLongestPlainText) {
        const int exponent = d.exponent - 1;
        text = d.digits.left(1) + (d.digits.size() > 1 ? u'.' + d.digits.mid(1) : QString()) + u'E' +
               (exponent < 0 ? u'-' : u'+') + QString::number(std::abs(exponent)).rightJustified(2, u'0');
    }
    return d.negative ? u'-' + text : text;
}

bool isNumberModel(const QString& model) { return readModel(model).has_value(); }

QString formatNumber(double value, const QString& text, NumericCharacters characters) {
    if (!std::isfinite(value)) return QString(model(text).elements.size() + 1, u'#');
    return formatNumber(digitsOf(value), text, characters);
}

DecimalDigits digitsOfPlain(QStringView plain) {
    DecimalDigits d;
    d.negative = plain.startsWith(u'-');
    if (d.negative) plain = plain.mid(1);
    const qsizetype point = plain.indexOf(u'.');
    const QStringView integer = point < 0 ? plain : plain.left(point);
    QString digits = integer.toString() + (point < 0 ? QString() : plain.mid(point + 1).toString());
    int exponent = static_cast<int>(integer.size());
    qsizetype zeros = 0;
    while (zeros < digits.size() && digits.at(zeros) == u'0') ++zeros;
    d.digits = digits.mid(zeros);
    d.exponent = exponent - static_cast<int>(zeros);
    while (d.digits.endsWith(u'0')) d.digits.chop(1);
    if (d.digits.isEmpty()) d = {};
    return d;
}

QString formatNumber(const DecimalDigits& value, const QString& text, NumericCharacters characters) {
    const Model m = model(text);
    const QString overflow(m.elements.size() + 1, u'#');
    auto [integer, fraction] = split(roundDecimal(value, m.decimals));
    if (integer.size() > m.integerDigits) return overflow;
    fraction = fraction.leftJustified(m.decimals, u'0');
    if (m.fm) {
        while (fraction.size() > m.keptDecimals && fraction.endsWith(u'0')) fraction.chop(1);
    }
    const int numberFrom = m.integerDigits - static_cast<int>(integer.size());
    int shownFrom = m.firstForced < 0 ? numberFrom : std::min(numberFrom, m.firstForced);
    // A value with no digit to show shows a zero for its integer part.
    if (shownFrom == m.integerDigits && fraction.isEmpty() && m.integerDigits > 0) --shownFrom;

    QString out;
    int digit = 0;
    qsizetype decimal = 0;
    for (qsizetype i = 0; i < m.elements.size(); ++i) {
        const QChar c = m.elements.at(i);
        if (i == m.point) {
            out += c == u'D' ? characters.decimal : u'.';
        } else if (m.point >= 0 && i > m.point) {
            if (decimal < fraction.size()) out += fraction.at(decimal++);
        } else if (c == u'9' || c == u'0') {
            out += digit < shownFrom ? u' ' : digit < numberFrom ? u'0' : integer.at(digit - numberFrom);
            ++digit;
        } else {
            out += digit > shownFrom ? (c == u'G' ? characters.group : u',') : u' ';
        }
    }
    const bool negative = value.negative && !value.digits.isEmpty();
    if (m.fm) {
        const qsizetype start = out.indexOf(QRegularExpression(u"[^ ]"_s));
        out = start < 0 ? QString() : out.mid(start);
        return negative ? u'-' + out : out;
    }
    out.prepend(u' ');
    if (negative) {
        const qsizetype start = out.indexOf(QRegularExpression(u"[^ ]"_s));
        out[(start < 0 ? out.size() : start) - 1] = u'-';
    }
    return out;
}

std::optional<Number> readNumber(const QString& text, const QString& modelText, NumericCharacters characters) {
    static const QRegularExpression plain(uR"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"_s);
    QString s = text.trimmed();
    if (!modelText.isEmpty()) {
        const Model m = model(modelText);
        const bool nls = m.elements.contains(u'D') || m.elements.contains(u'G');
        const QChar decimal = nls ? characters.decimal : u'.';
        if (m.elements.contains(u'G') || m.elements.contains(u',')) s.remove(nls ? characters.group : u',');
        if ((m.point < 0 && s.contains(decimal)) || (decimal != u'.' && s.contains(u'.'))) return std::nullopt;
        s.replace(decimal, u'.');
        if (s.contains(u'e', Qt::CaseInsensitive)) return std::nullopt;
    }
    if (!plain.match(s).hasMatch()) return std::nullopt;
    Number n;
    bool ok = false;
    const qint64 integer = s.toLongLong(&ok);
    if (ok) n.integer = integer;
    n.value = s.toDouble();
    return n;
}

Number parseNumber(const QString& text, const QString& modelText, NumericCharacters characters) {
    const auto n = readNumber(text, modelText, characters);
    if (!n) throw DatabaseError(u"ORA-01722: invalid number"_s);
    return *n;
}

}  // namespace platform::db::oracle

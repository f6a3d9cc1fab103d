/*
 * Turns the rows of a filter table into SQL condition lines and a separate list of bound values.
 * Typed values never enter the SQL text: they travel as parameters, while column names must match
 * the caller's list and operators and connectors come from fixed tables. buildFilterCondition
 * checks a row, lets bindValue convert its values by the column's class, and then adds the line.
 * makeCriteriaStore prepares the in-memory table in which such rows are edited.
 */
#include "framework/filtercondition.h"

#include "framework/statementmarkers.h"
#include "platform/core/dateformat.h"
#include "platform/core/numberformat.h"
#include "platform/core/text.h"

using platform::db::BindValue;
using platform::db::FieldType;

namespace {

// Decides what follows the SQL operator: one placeholder, a bracketed list, two placeholders
// joined by AND, or nothing.
enum class ValuePart { One, List, Range, None };

struct Operator {
    const char* text;
    const char* sql;
    ValuePart part;
    const char* before;  // percent signs around the value
    const char* after;
};

// The texts are what a criteria row stores and are matched exactly, including case. NULO and ENTRE
// are repeated as constants in the filter dialog, so a change to either has to be made in both
// places.
const Operator kOperators[] = {
    {"CONTENDO", "LIKE", ValuePart::One, "%", "%"},  {"DENTRO", "IN", ValuePart::List, "", ""},
    {"DIFERENTE", "<>", ValuePart::One, "", ""},     {"ENTRE", "BETWEEN", ValuePart::Range, "", ""},
    {"FINALIZADO", "LIKE", ValuePart::One, "%", ""}, {"IGUAL", "=", ValuePart::One, "", ""},
    {"INICIADO", "LIKE", ValuePart::One, "", "%"},   {"MAIOR", ">", ValuePart::One, "", ""},
    {"MAIOR IGUAL", ">=", ValuePart::One, "", ""},   {"MENOR", "<", ValuePart::One, "", ""},
    {"MENOR IGUAL", "<=", ValuePart::One, "", ""},   {"NULO", "IS NULL", ValuePart::None, "", ""},
};

const std::pair<const char*, const char*> kConnectors[] = {{"E", "AND"}, {"OU", "OR"}};

enum class ValueClass { Text, Date, Number };

// A type in neither list counts as a number, so a new text or date type must be added here.
// ftUnknown is treated as text.
ValueClass classOf(FieldType type) {
    static const FieldType kText[] = {FieldType::ftString, FieldType::ftFixedChar, FieldType::ftWideString,
                                      FieldType::ftMemo, FieldType::ftFmtMemo, FieldType::ftUnknown};
    static const FieldType kDate[] = {FieldType::ftDate, FieldType::ftTime, FieldType::ftDateTime};
    if (std::find(std::begin(kText), std::end(kText), type) != std::end(kText)) return ValueClass::Text;
    if (std::find(std::begin(kDate), std::end(kDate), type) != std::end(kDate)) return ValueClass::Date;
    return ValueClass::Number;
}

// Binds one value under a placeholder of its own; the error tells why it cannot be.
FilterError bindValue(const QString& text, ValueClass kind, FilterCondition& condition, QString& placeholder) {
    // The number continues over all criteria, which keeps names unique: an IGUAL row followed by
    // an ENTRE row uses FILTRO_1, then FILTRO_2 and FILTRO_3.
    const QString name = QStringLiteral("FILTRO_%1").arg(condition.values.size() + 1);
    placeholder = QLatin1Char(':') + name;
    switch (kind) {
        case ValueClass::Text: condition.values.push_back({name, FieldType::ftString, text}); break;
        case ValueClass::Date: {
            platform::DateTime date;
            if (!platform::textToDateTime(text, date)) return FilterError::InvalidDate;
            // Only the whole days are bound, so a time typed after the date has no effect.
            condition.values.push_back({name, FieldType::ftDateTime, date.wholeDays()});
            break;
        }
        case ValueClass::Number: {
            double number = 0;
            if (!platform::textToFloat(text, number)) return FilterError::InvalidCriterion;
            condition.values.push_back({name, FieldType::ftFloat, number});
            break;
        }
    }
    return FilterError::None;
}

}  // namespace

QStringList filterOperators() {
    QStringList texts;
    for (const Operator& op : kOperators) texts << QString::fromLatin1(op.text);
    return texts;
}

// Handles the rows in order and stops at the first bad one. The condition may then be half filled,
// so it is usable only when the result is None. No criteria at all give None with neither lines
// nor values.
FilterError buildFilterCondition(const std::vector<FilterCriterion>& criteria, const std::vector<FilterColumn>& columns,
                                 FilterCondition& condition) {
    condition = {};
    for (size_t i = 0; i < criteria.size(); ++i) {
        const FilterCriterion& c = criteria[i];
        const QString campo = platform::trimBlanks(c.campo);
        const auto column = std::find_if(columns.begin(), columns.end(), [&](const FilterColumn& f) { return f.name == campo; });
        const QString operador = platform::trimBlanks(c.operador);
        const auto op = std::find_if(std::begin(kOperators), std::end(kOperators),
                                     [&](const Operator& o) { return operador == QLatin1String(o.text); });
        if (column == columns.end() || op == std::end(kOperators)) return FilterError::InvalidCriterion;
        QString connector;
        // The connector of the first row is ignored, whatever it holds, as there is nothing before
        // it to join.
        if (i > 0) {
            const QString typed = platform::trimBlanks(c.conector);
            const auto it = std::find_if(std::begin(kConnectors), std::end(kConnectors),
                                         [&](const auto& k) { return typed == QLatin1String(k.first); });
            if (it == std::end(kConnectors)) return FilterError::InvalidCriterion;
            connector = QString::fromLatin1(it->second);
        }
        // Written once, after the first row has passed its checks. The marker lets a later run of
        // the filter find and replace this condition.
        if (i == 0) condition.lines << kWhereMarker << QStringLiteral("WHERE ");
        const ValueClass kind = classOf(column->type);
        // Blanks go before the percent signs are added: "ab " under INICIADO becomes "ab%", not
        // "ab %".
        const auto pattern = [&](const QString& value) {
            return QString::fromLatin1(op->before) + platform::trimBlanks(value) + QString::fromLatin1(op->after);
        };
        QString part;
        QString placeholder;
        FilterError error = FilterError::None;
        switch (op->part) {
            case ValuePart::One:
                error = bindValue(pattern(c.valor1), kind, condition, part);
                break;
            case ValuePart::List: {
                QStringList placeholders;
                // "1, 2" becomes (:FILTRO_1, :FILTRO_2). After a failed element nothing more is
                // bound, and the unfinished list is dropped by the error return below.
                for (const QString& element : c.valor1.split(QLatin1Char(','))) {
                    if (error == FilterError::None) error = bindValue(platform::trimBlanks(element), kind, condition, placeholder);
                    placeholders << placeholder;
                }
                part = QLatin1Char('(') + placeholders.join(QStringLiteral(", ")) + QLatin1Char(')');
                break;
            }
            case ValuePart::Range:
                error = bindValue(pattern(c.valor1), kind, condition, part);
                if (error == FilterError::None) error = bindValue(pattern(c.valor2), kind, condition, placeholder);
                part += QStringLiteral(" AND ") + placeholder;
                break;
            case ValuePart::None: break;
        }
        if (error != FilterError::None) return error;
        // A second row with OU, INICIADO and one value gives OR, the quoted column and LIKE
        // :FILTRO_2, if the first row bound one value. For NULO the part is empty and the line
        // ends with IS NULL.
        QString line = connector + QStringLiteral("  ") + quotedName(campo) + QLatin1Char(' ') + QString::fromLatin1(op->sql);
        if (!part.isEmpty()) line += QLatin1Char(' ') + part;
        condition.lines << line;
    }
    return FilterError::None;
}

// The rpad lengths set the room for each column, so a new operator text must fit into 15
// characters and a connector into 2. The store keeps a pointer to comments, which therefore has to
// live as long as the store is in use.
void makeCriteriaStore(platform::db::Query& store, platform::db::UpdateSQL& comments) {
    store.setSQL({QStringLiteral("select rpad(' ',2) conector, rpad(' ',30) campo, rpad(' ',15) operador,"),
                  QStringLiteral("       rpad(' ',40) valor1, rpad(' ',40) valor2"), QStringLiteral("  from dual"),
                  QStringLiteral(" where 1 = 0")});
    comments.ModifySQL = {QStringLiteral("/* inserido para permitir alterar */")};
    comments.InsertSQL = {QStringLiteral("/* inserido para permitir inserir */")};
    comments.DeleteSQL = {QStringLiteral("/* inserido para permitir excluir */")};
    store.UpdateObject = &comments;
}

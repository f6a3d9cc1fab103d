#include "platform/db/expressiontypes.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>

namespace platform::db::dialect {

using namespace Qt::StringLiterals;

namespace {

using Type = std::optional<ColumnType>;
using Sig = std::vector<Node*>;

const Type kNumber = ColumnType{ftFloat, 0};
const Type kDate = ColumnType{ftDateTime, 0};
const Type kText = ColumnType{ftString, 0};

bool isDate(const Type& t) { return t && (t->type == ftDateTime || t->type == ftDate); }

bool isNumber(const Type& t) {
    return t && (t->type == ftFloat || t->type == ftInteger || t->type == ftSmallint || t->type == ftBCD);
}

// What Oracle computes from numbers is a NUMBER without precision, whatever the columns'.
Type computed(const Type& t) { return isNumber(t) ? kNumber : t; }

const QSet<QString> kComparisons = {u"="_s, u"<>"_s, u"!="_s, u"<"_s, u">"_s, u"<="_s, u">="_s};

// Words after which a select list or a FROM list ends.
const QSet<QString> kFromEnds = {u"WHERE"_s, u"GROUP"_s, u"ORDER"_s,   u"HAVING"_s, u"UNION"_s, u"EXCEPT"_s,
                                 u"INTERSECT"_s, u"CONNECT"_s, u"START"_s, u"FOR"_s, u"LIMIT"_s};

enum class Rule { Date, Number, Text, Padded, First, Second, Third, DateOrNumber };

// Result types of Oracle's functions: fixed, or the type of an argument.
const QHash<QString, Rule> kFunctions = {
    {u"to_date"_s, Rule::Date},       {u"add_months"_s, Rule::Date},   {u"last_day"_s, Rule::Date},
    {u"to_number"_s, Rule::Number},   {u"months_between"_s, Rule::Number}, {u"count"_s, Rule::Number},
    {u"sum"_s, Rule::Number},         {u"avg"_s, Rule::Number},        {u"length"_s, Rule::Number},
    {u"instr"_s, Rule::Number},       {u"ascii"_s, Rule::Number},      {u"abs"_s, Rule::Number},
    {u"mod"_s, Rule::Number},         {u"sign"_s, Rule::Number},       {u"floor"_s, Rule::Number},
    {u"ceil"_s, Rule::Number},        {u"power"_s, Rule::Number},      {u"to_char"_s, Rule::Text},
    {u"substr"_s, Rule::Text},        {u"upper"_s, Rule::Text},        {u"lower"_s, Rule::Text},
    {u"initcap"_s, Rule::Text},       {u"trim"_s, Rule::Text},         {u"ltrim"_s, Rule::Text},
    {u"rtrim"_s, Rule::Text},         {u"replace"_s, Rule::Text},      {u"chr"_s, Rule::Text},
    {u"rpad"_s, Rule::Padded},        {u"lpad"_s, Rule::Padded},       {u"nvl"_s, Rule::First},
    {u"coalesce"_s, Rule::First},     {u"max"_s, Rule::First},         {u"min"_s, Rule::First},
    {u"greatest"_s, Rule::First},     {u"least"_s, Rule::First},       {u"nvl2"_s, Rule::Second},
    {u"decode"_s, Rule::Third},       {u"trunc"_s, Rule::DateOrNumber}, {u"round"_s, Rule::DateOrNumber},
    {u"next_day"_s, Rule::Date},      {u"concat"_s, Rule::Text},       {u"oracle_single_row"_s, Rule::First},
};

Sig significant(std::vector<Node>& seq) {
    Sig out;
    for (Node& n : seq) {
        if (!n.is(NK::Trivia)) out.push_back(&n);
    }
    return out;
}

std::vector<Sig> splitCommas(const Sig& sig) {
    std::vector<Sig> parts(1);
    for (Node* n : sig) {
        if (n->isSymbol(u",")) parts.emplace_back();
        else parts.back().push_back(n);
    }
    return parts;
}

bool isColumnReference(const Node& n) {
    if (!n.is(NK::Operand) || n.text.isEmpty()) return false;
    const QChar c = n.text.front();
    return (c.isLetter() || c == u'_' || c == u'"') && !n.text.contains(u'(') && n.text.compare(u"NULL", Qt::CaseInsensitive) != 0;
}

// One query level: its select list and the FROM list its columns come from.
class Query {
public:
    Query(std::vector<Node>& seq, const Catalog& catalog, const Target& target) : catalog_(catalog), target_(target) {
        const Sig sig = significant(seq);
        if (sig.empty() || !sig[0]->isWord(u"SELECT")) return;
        size_t i = 1;
        if (i < sig.size() && (sig[i]->isWord(u"DISTINCT") || sig[i]->isWord(u"ALL") || sig[i]->isWord(u"UNIQUE"))) ++i;
        Sig list;
        for (; i < sig.size() && !sig[i]->isWord(u"FROM") && !kFromEnds.contains(sig[i]->text.toUpper()); ++i) list.push_back(sig[i]);
        for (Sig& item : splitCommas(list)) {
            names_ << (item.empty() ? QString() : item.back()->text.section(u'.', -1).toLower());
            items_.push_back(withoutAlias(std::move(item)));
        }
        if (i < sig.size() && sig[i]->isWord(u"FROM")) {
            size_t k = static_cast<size_t>(sig[i] - seq.data()) + 1;
            for (; k < seq.size() && !(seq[k].is(NK::Keyword) && kFromEnds.contains(seq[k].text.toUpper())); ++k)
                fromList_.push_back(&seq[k]);
            if (k < seq.size() && seq[k].isWord(u"WHERE")) {
                for (++k; k < seq.size() && !(seq[k].is(NK::Keyword) && kFromEnds.contains(seq[k].text.toUpper())); ++k) {
                    if (!seq[k].is(NK::Trivia)) where_.push_back(&seq[k]);
                }
            }
        }
    }

    std::vector<Type> types() {
        markWhereDates();
        for (const Sig& item : items_) {
            if (item.empty() || item.back()->isSymbol(u"*")) return {};
        }
        // First the column references, whose declared types one probe of the FROM list tells.
        for (const Sig& item : items_) collect(item, references_);
        resolve(references_);
        std::vector<Type> out;
        for (const Sig& item : items_) {
            size_t at = 0;
            out.push_back(sum(item, at));
        }
        return out;
    }

private:
    // An item's expression: a name after a value ("peso * 1000 g", "x AS y") is its alias.
    static Sig withoutAlias(Sig item) {
        if (item.size() < 2 || !item.back()->is(NK::Operand) || item[item.size() - 2]->is(NK::Symbol)) return item;
        item.pop_back();
        if (item.back()->isWord(u"AS")) item.pop_back();
        return item;
    }

    static void collect(const Sig& sig, QHash<const Node*, Type>& references) {
        for (size_t i = 0; i < sig.size(); ++i) {
            Node* n = sig[i];
            const bool call = i + 1 < sig.size() && sig[i + 1]->is(NK::Group);
            if (isColumnReference(*n) && !call && !references.contains(n)) references.insert(n, std::nullopt);
            if ((n->is(NK::Group) && !isSubquery(*n)) || n->is(NK::Case)) collect(significant(n->children), references);
        }
    }

    // Date columns that functions of the WHERE clause read get the date mark too, so that
    // TRUNC(d) = :text converts the text to a date as Oracle does; also in the subqueries
    // of the FROM list (marking twice changes nothing). Where the target asks, a text
    // column compared with a number is read as a number, as Oracle reads it.
    void markWhereDates() {
        for (Node* n : fromList_) {
            if (n->is(NK::Group) && isSubquery(*n)) Query(n->children, catalog_, target_).markWhereDates();
        }
        const bool differences = !target_.dateDifferenceOpen.isEmpty();
        if (!target_.marksDates && !target_.numbersTextColumns && !differences) return;
        QHash<const Node*, Type> references;
        collect(where_, references);
        resolve(references);
        if (target_.marksDates) markArguments(where_, references);
        if (target_.numbersTextColumns) convertComparedColumns(where_, references);
        if (!differences) return;
        references_.insert(references);
        for (size_t at = 0; at < where_.size();) {
            const size_t before = at;
            sum(where_, at);
            at = std::max(at, before + 1);
        }
    }

    static bool isNumberLiteral(const Node& n) {
        return n.is(NK::Operand) && (n.text.front().isDigit() || n.text.front() == u'.');
    }

    static void convertComparedColumns(const Sig& sig, const QHash<const Node*, Type>& references) {
        for (size_t i = 0; i < sig.size(); ++i) {
            Node* n = sig[i];
            if ((n->is(NK::Group) && !isSubquery(*n)) || n->is(NK::Case)) convertComparedColumns(significant(n->children), references);
            const Type type = references.value(n, std::nullopt);
            if (!type || (type->type != ftString && type->type != ftMemo)) continue;
            for (const size_t first : {i, i - 2}) {
                if (first > i || first + 2 >= sig.size()) continue;  // i - 2 wraps below zero
                const Node& other = *sig[first == i ? i + 2 : first];
                const Node& op = *sig[first + 1];
                if (op.is(NK::Symbol) && kComparisons.contains(op.text) && isNumberLiteral(other) && bounded(sig, first, first + 2)) {
                    n->text = u'(' + n->text + u")::numeric"_s;
                    break;
                }
            }
        }
    }

    static bool isTextValue(const Node& n) {
        return n.is(NK::Operand) && (n.text.startsWith(u'\'') || n.text.startsWith(u'?'));
    }

    // Whether sig[first..last] is a whole condition: clause words (or nothing) around it.
    static bool bounded(const Sig& sig, size_t first, size_t last) {
        return (first == 0 || sig[first - 1]->is(NK::Keyword)) && (last + 1 >= sig.size() || sig[last + 1]->is(NK::Keyword));
    }

    // A date column compared with a text (`d = :p`, `:p <= d`, `d BETWEEN :a AND :b`): the
    // text becomes TO_DATE(text), which leaves a bound date as it is, and the column stays
    // bare for its index.
    static void convertComparedTexts(const Sig& sig, size_t i) {
        const auto toDate = [](Node& n) { n.text = u"to_date("_s + n.text + u')'; };
        if (i + 4 < sig.size() && sig[i + 1]->isWord(u"BETWEEN") && sig[i + 3]->isWord(u"AND") &&
            isTextValue(*sig[i + 2]) && isTextValue(*sig[i + 4]) && bounded(sig, i, i + 4)) {
            toDate(*sig[i + 2]);
            toDate(*sig[i + 4]);
            return;
        }
        for (const size_t first : {i, i - 2}) {
            if (first > i || first + 2 >= sig.size()) continue;  // i - 2 wraps below zero
            Node& text = *sig[first == i ? i + 2 : first];
            const Node& op = *sig[first + 1];
            if (op.is(NK::Symbol) && kComparisons.contains(op.text) && isTextValue(text) && bounded(sig, first, first + 2))
                toDate(text);
        }
    }

    void markArguments(const Sig& sig, const QHash<const Node*, Type>& references) {
        for (size_t i = 0; i < sig.size(); ++i) {
            Node* n = sig[i];
            if (isDate(references.value(n, std::nullopt))) convertComparedTexts(sig, i);
            if (!(n->is(NK::Group) && !isSubquery(*n)) && !n->is(NK::Case)) continue;
            const Sig inside = significant(n->children);
            if (i > 0 && sig[i - 1]->is(NK::Operand)) {
                for (const Sig& arg : splitCommas(inside)) {
                    if (arg.size() == 1 && isDate(references.value(arg[0], std::nullopt))) mark(*arg[0]);
                }
            }
            markArguments(inside, references);
        }
    }

    static void mark(Node& n) {
        if (!n.text.startsWith(u"oracle_date("_s)) n.text = u"oracle_date("_s + n.text + u')';
    }

    static bool isSubquery(Node& group) {
        const Sig sig = significant(group.children);
        return !sig.empty() && sig[0]->isWord(u"SELECT");
    }

    void resolve(QHash<const Node*, Type>& references) {
        if (references.isEmpty() || fromList_.empty() || !catalog_.declaredTypes) return;
        QStringList columns;
        for (auto it = references.begin(); it != references.end(); ++it) columns << it.key()->text;
        QString from;
        for (const Node* n : fromList_) from += text(*n);
        const QStringList declared = catalog_.declaredTypes(u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + from);
        if (declared.size() != columns.size()) return;
        qsizetype k = 0;
        QHash<QString, Type> computed;  // columns of subqueries in the FROM list that are expressions
        for (auto it = references.begin(); it != references.end(); ++it) {
            it.value() = declaredColumnType(declared[k++]);
            if (it.value()) continue;
            if (computed.isEmpty()) computed = subqueryColumns();
            it.value() = computed.value(it.key()->text.section(u'.', -1).toLower(), std::nullopt);
        }
    }

    // The types of the columns of the FROM list's subqueries, by column name.
    QHash<QString, Type> subqueryColumns() {
        QHash<QString, Type> out;
        for (Node* n : fromList_) {
            if (!n->is(NK::Group) || !isSubquery(*n)) continue;
            Query sub(n->children, catalog_, target_);
            const std::vector<Type> types = sub.types();
            for (size_t i = 0; i < types.size(); ++i) out.insert(sub.names_[i], types[i]);
        }
        return out;
    }

    static QString text(const Node& n) {
        QString out = n.text;
        for (const Node& c : n.children) out += text(c);
        return out + n.close;
    }

    // Terms joined by +, - and ||.
    Type sum(const Sig& sig, size_t& at) {
        const size_t start = at;
        size_t from = at;
        Type left = term(sig, at);
        size_t to = at;  // the left operand, while it is one term
        while (at < sig.size() && (sig[at]->isSign() || sig[at]->isSymbol(u"||"))) {
            const size_t opAt = at;
            const QString op = sig[at++]->text;
            const size_t operand = at;
            const Type right = term(sig, at);
            if (op == u"||") {
                markOperand(sig, from, to, left);
                markOperand(sig, operand, at, right);
                left = kText;
            } else if (op == u"+") {
                if (isDate(right) && !isDate(left)) addDays(sig, start, opAt);
                if (isDate(left)) castText(sig, operand, at, right, true);
                left = isDate(left) || isDate(right) ? kDate : kNumber;
            } else {
                if (isDate(left) && isDate(right)) castDifference(sig, start, opAt, at);
                if (isDate(left)) castText(sig, operand, at, right, false);
                left = isDate(left) && !right ? std::nullopt : isDate(left) && !isDate(right) ? kDate : kNumber;
            }
            from = to = 0;
        }
        return left;
    }

    Type term(const Sig& sig, size_t& at) {
        Type left = factor(sig, at);
        while (at < sig.size() && (sig[at]->isSymbol(u"*") || sig[at]->isSymbol(u"/"))) {
            ++at;
            factor(sig, at);
            left = kNumber;
        }
        return left;
    }

    Type factor(const Sig& sig, size_t& at) {
        bool signed_ = false;
        while (at < sig.size() && sig[at]->isSign()) {
            ++at;
            signed_ = true;
        }
        if (at >= sig.size()) return std::nullopt;
        Node* n = sig[at++];
        Type t = std::nullopt;
        if (n->is(NK::Group)) {
            t = isSubquery(*n) ? Query(n->children, catalog_, target_).first() : expression(significant(n->children));
        } else if (n->is(NK::Case)) {
            t = caseResult(significant(n->children));
        } else if (n->is(NK::Operand)) {
            if (at < sig.size() && sig[at]->is(NK::Group)) return call(*n, *sig[at++]);
            t = operand(*n);
        }
        return signed_ && t ? kNumber : t;
    }

    Type first() {
        const std::vector<Type> all = types();
        return all.empty() ? std::nullopt : all.front();
    }

    Type expression(const Sig& sig) {
        size_t at = 0;
        return sum(sig, at);
    }

    // The type of the first THEN's result.
    Type caseResult(const Sig& sig) {
        for (size_t i = 0; i < sig.size(); ++i) {
            if (!sig[i]->isWord(u"THEN")) continue;
            Sig result;
            for (size_t j = i + 1; j < sig.size() && !sig[j]->isWord(u"WHEN") && !sig[j]->isWord(u"ELSE"); ++j)
                result.push_back(sig[j]);
            return computed(expression(result));
        }
        return std::nullopt;
    }

    Type operand(const Node& n) const {
        const QString& t = n.text;
        if (t.startsWith(u'\'')) return ColumnType{ftString, static_cast<int>(t.size() - 2 - t.count(u"''"_s))};
        if (t.front().isDigit() || t.front() == u'.') return kNumber;
        if (t.startsWith(target_.sysdate.section(u"%1"_s, 0, 0))) return kDate;
        if (t.startsWith(target_.nextval)) return kNumber;
        return references_.value(&n, std::nullopt);
    }

    Type call(Node& nameNode, Node& group) {
        const QString name = nameNode.text.toLower();
        std::vector<Sig> args = splitCommas(significant(group.children));
        std::vector<Type> types;
        for (const Sig& arg : args) {
            size_t at = 0;
            types.push_back(sum(arg, at));
            markDate(arg, 0, arg.size(), types.back());
        }
        // TO_CHAR(date) writes the session's date format.
        if (name == u"to_char" && types.size() == 1 && isDate(types[0]) && !target_.dateFormat.isEmpty())
            group.children.insert(group.children.end(), {{NK::Symbol, u","_s, {}, {}}, {NK::Trivia, u" "_s, {}, {}},
                                                         {NK::Operand, target_.dateFormat, {}, {}}});
        // TO_CHAR(number) writes the number as Oracle does: the target's number text is a
        // call of TO_CHAR inside its open text.
        if (name == u"to_char" && types.size() == 1 && isNumber(types[0]) && target_.numberTextOpen.endsWith(u"to_char(")) {
            nameNode.text = target_.numberTextOpen.chopped(1);
            group.close += target_.numberTextClose.mid(1);
        }
        const auto rule = kFunctions.find(name);
        if (rule == kFunctions.end()) return std::nullopt;
        const auto arg = [&types](size_t i) { return i < types.size() ? types[i] : std::nullopt; };
        switch (rule.value()) {
        case Rule::Date: return kDate;
        case Rule::Number: return kNumber;
        case Rule::Text: return kText;
        case Rule::Padded: {
            const bool literal = args.size() > 1 && args[1].size() == 1 && args[1][0]->text.front().isDigit();
            return ColumnType{ftString, literal ? args[1][0]->text.toInt() : 0};
        }
        case Rule::First: return computed(arg(0) ? arg(0) : arg(1));
        case Rule::Second: return computed(arg(1));
        case Rule::Third: return computed(arg(2));
        case Rule::DateOrNumber: return isDate(arg(0)) ? kDate : kNumber;
        }
        return std::nullopt;
    }

    // A date column alone as an operand gets the date mark, for the function reading it.
    void markDate(const Sig& sig, size_t from, size_t to, const Type& type) {
        if (target_.marksDates && to == from + 1 && isDate(type) && references_.contains(sig[from])) mark(*sig[from]);
    }

    // A difference of dates (sig[start..opAt) minus sig(opAt..end)) is written as the
    // target makes it a number of days.
    void castDifference(const Sig& sig, size_t start, size_t opAt, size_t end) const {
        if (target_.dateDifferenceOpen.isEmpty() || end <= opAt + 1) return;
        wrap(sig, start, opAt - 1, target_.dateDifferenceOpen + u'(', u")"_s);
        wrap(sig, opAt + 1, end - 1, u"("_s, u')' + target_.dateDifferenceClose);
    }

    // Days before a date (sig[start..opAt) plus a date) are written as the target adds them.
    void addDays(const Sig& sig, size_t start, size_t opAt) const {
        if (!target_.daysOpen.isEmpty() && opAt > start) wrap(sig, start, opAt - 1, target_.daysOpen, target_.daysClose);
    }

    // A lone text operand after a date's + or - (sig[operand..end)) is a number of days, as
    // Oracle reads it; after +, so is a lone value of unknown type (a date plus a date is
    // no Oracle expression), while after - it may be a date.
    void castText(const Sig& sig, size_t operand, size_t end, const Type& type, bool plus) const {
        if (target_.numberOpen.isEmpty() || end != operand + 1 || !sig[operand]->is(NK::Operand)) return;
        const bool text = type && (type->type == ftString || type->type == ftMemo);
        if (text || (plus && !type)) wrap(sig, operand, operand, target_.numberOpen, target_.numberClose);
    }

    // sig[first..last] becomes open + it + close.
    static void wrap(const Sig& sig, size_t first, size_t last, const QString& open, const QString& close) {
        sig[first]->text.prepend(open);
        Node& n = *sig[last];
        (n.is(NK::Group) || n.is(NK::Case) ? n.close : n.text) += close;
    }

    // An operand of || that is one value or call (arithmetic is the emitter's): a date
    // column gets the date mark, or the target writes dates and numbers as Oracle does.
    void markOperand(const Sig& sig, size_t from, size_t to, const Type& type) {
        markDate(sig, from, to, type);
        const bool call = to == from + 2 && sig[from]->is(NK::Operand) && sig[from + 1]->is(NK::Group);
        if (!(to == from + 1 || call) || sig[from]->isSign() || isNumberLiteral(*sig[from])) return;
        if (isNumber(type) && !target_.numberTextOpen.isEmpty())
            wrap(sig, from, to - 1, target_.numberTextOpen, target_.numberTextClose);
        if (isDate(type) && !target_.dateFormat.isEmpty())
            wrap(sig, from, to - 1, u"to_char("_s, u", "_s + target_.dateFormat + u')');
    }

    const Catalog& catalog_;
    const Target& target_;
    std::vector<Sig> items_;
    QStringList names_;  // the column name of each item: its alias or its column
    std::vector<Node*> fromList_;  // blanks included, for the probe's text
    Sig where_;
    QHash<const Node*, Type> references_;
};

}  // namespace

std::vector<std::optional<ColumnType>> typeSelectList(std::vector<Node>& tree, const Catalog& catalog,
                                                      const Target& target) {
    return Query(tree, catalog, target).types();
}

}  // namespace platform::db::dialect

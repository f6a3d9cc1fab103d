#include "platform/db/sqlrewriter.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <set>

#include "platform/db/expressiontypes.h"
#include "platform/db/sqlnode.h"
#include "platform/db/sqltarget.h"
#include "platform/db/storednumbers.h"

namespace platform::db::dialect {

using namespace Qt::StringLiterals;

namespace {

using TK = Token::Kind;

// Words that never stand for a value: a sign after one of them is unary, and a
// parenthesis after one of them is no function call.
const QSet<QString> kKeywords = {
    u"ALL"_s,       u"AND"_s,    u"AS"_s,     u"ASC"_s,     u"BETWEEN"_s, u"BY"_s,
    u"CROSS"_s,     u"DELETE"_s, u"DESC"_s,   u"DISTINCT"_s, u"ELSE"_s,   u"ESCAPE"_s,
    u"EXCEPT"_s,    u"EXISTS"_s, u"FETCH"_s,  u"FOR"_s,     u"FROM"_s,    u"FULL"_s,
    u"GROUP"_s,     u"HAVING"_s, u"IN"_s,     u"INNER"_s,   u"INSERT"_s,  u"INTERSECT"_s,
    u"INTO"_s,      u"IS"_s,     u"JOIN"_s,   u"LEFT"_s,    u"LIKE"_s,    u"LIMIT"_s,
    u"MINUS"_s,     u"NOT"_s,    u"NULLS"_s,  u"OFFSET"_s,  u"ON"_s,      u"OR"_s,
    u"ORDER"_s,     u"OUTER"_s,  u"PRIOR"_s,  u"RETURNING"_s, u"RIGHT"_s, u"SELECT"_s,
    u"SET"_s,       u"THEN"_s,   u"UNION"_s,  u"UPDATE"_s,  u"USING"_s,   u"VALUES"_s,
    u"WHEN"_s,      u"WHERE"_s,  u"WITH"_s,
};

// Words after which the terms of an ORDER BY list end.
const QSet<QString> kOrderByEnds = {
    u"LIMIT"_s, u"OFFSET"_s, u"FETCH"_s, u"FOR"_s,       u"ROWS"_s,  u"RANGE"_s,
    u"GROUPS"_s, u"UNION"_s, u"MINUS"_s, u"INTERSECT"_s, u"EXCEPT"_s,
};

bool has(const std::function<bool(const QString&)>& predicate, const QString& name) {
    return predicate && predicate(name);
}


// First pass: tokens to leaves, with parameters, hidden values and dotted names rewritten.
class LeafBuilder {
public:
    LeafBuilder(std::span<const Token> tokens, const Catalog& catalog, QStringList& parameters, const Target& target)
        : tokens_(tokens), catalog_(catalog), parameters_(parameters), target_(target) {}

    std::vector<Node> run() {
        for (i_ = 0; i_ < tokens_.size();) step();
        countNextvals();
        return std::move(leaves_);
    }

private:
    void push(NK kind, QString text, size_t consumed = 1) {
        leaves_.push_back({kind, std::move(text), {}, {}});
        i_ += consumed;
    }

    const Token* nextSignificant(size_t from) const {
        for (size_t j = from; j < tokens_.size(); ++j) {
            if (!tokens_[j].isTrivia()) return &tokens_[j];
        }
        return nullptr;
    }

    bool callFollows(size_t from) const {
        const Token* after = nextSignificant(from);
        return after && after->isSymbol(u"(");
    }

    QString parameter(const QString& name) {
        const QString key = name.toUpper();
        qsizetype index = parameters_.indexOf(key);
        if (index < 0) {
            parameters_.append(key);
            index = parameters_.size() - 1;
        }
        return target_.parameterMark + QString::number(index + 1);
    }

    void step() {
        const Token& t = tokens_[i_];
        first_ = !t.isTrivia() && !seenSignificant_;
        seenSignificant_ = seenSignificant_ || !t.isTrivia();
        switch (t.kind) {
        case TK::Space:
        case TK::Comment: return push(NK::Trivia, t.text);
        case TK::Parameter: return push(NK::Operand, parameter(t.text));
        case TK::Number: return push(NK::Operand, t.text);
        // Oracle holds the empty text as Null.
        case TK::Text: return push(NK::Operand, t.text == u"''" ? u"NULL"_s : t.text);
        case TK::Symbol:
            if (t.text == u"(") return push(NK::Group, t.text);
            if (t.text == u")") return push(NK::Close, t.text);
            return push(NK::Symbol, t.text);
        case TK::Word:
        case TK::QuotedName: return name();
        }
    }

    void name() {
        const size_t end = dottedNameEnd(tokens_, i_, true);
        if (end - i_ > 1) return push(NK::Operand, dotted(end), end - i_);
        const Token& t = tokens_[i_];
        if (t.kind == TK::QuotedName) return push(NK::Operand, quotedName(t.text));
        const QString upper = t.text.toUpper();
        if (upper == u"SYSDATE") return push(NK::Operand, sysdate());
        if (upper == u"USER" && !callFollows(i_ + 1)) return push(NK::Operand, parameter(u"__USER"_s));
        if (upper == u"CASE") return push(NK::Case, t.text);
        if (upper == u"END") return push(NK::CaseEnd, t.text);
        if (upper == u"MINUS") return push(NK::Keyword, u"EXCEPT"_s);
        // Oracle's DELETE may leave out FROM; SQLite's may not.
        const Token* after = nextSignificant(i_ + 1);
        if (first_ && upper == u"DELETE" && !(after && after->isWord(u"FROM")))
            return push(NK::Keyword, t.text + u" FROM"_s);
        push(kKeywords.contains(upper) ? NK::Keyword : NK::Operand, t.text);
    }

    QString sysdate() {
        const QString& text = target_.sysdate;
        return text.contains(u"%1") ? text.arg(parameter(u"__SYSDATE"_s)) : text;
    }

    // Oracle folds plain names to upper case: "NAME" is the plain name.
    QString quotedName(const QString& quoted) const {
        const QString name = unquoteName(quoted);
        const bool plain = !name.isEmpty() && name.front().isLetter() && name == name.toUpper() &&
                           std::all_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
        return target_.lowersQuotedNames && plain ? u'"' + name.toLower() + u'"' : quoted;
    }

    // Oracle gives every NEXTVAL of one sequence in a row the same value: a sequence
    // named n times tells the engine's nextval so, and it hands out each value n times;
    // or its later mentions read the value the first one took.
    void countNextvals() {
        QHash<QString, int> counts;
        for (const Node& leaf : leaves_) {
            if (leaf.text.startsWith(target_.nextval)) ++counts[leaf.text];
        }
        QSet<QString> taken;
        for (Node& leaf : leaves_) {
            const int count = counts.value(leaf.text);
            if (count < 2) continue;
            if (target_.countsNextvals) leaf.text.insert(leaf.text.size() - 1, u", "_s + QString::number(count));
            else if (taken.contains(leaf.text)) leaf.text.replace(0, target_.nextval.size(), target_.currval);
            else taken.insert(leaf.text);
        }
    }

    QString dotted(size_t end) const {
        QStringList parts;
        bool plain = true;
        for (size_t j = i_; j < end; j += 2) {
            parts << tokens_[j].text;
            plain = plain && tokens_[j].kind == TK::Word;
        }
        const QString joined = parts.join(u'.');
        if (plain && parts.last().compare(u"NEXTVAL", Qt::CaseInsensitive) == 0) {
            const QString sequence = parts.mid(0, parts.size() - 1).join(u'.').toLower();
            return target_.nextval + sequence + u"')"_s;
        }
        if (plain && parts.size() <= 3 && has(catalog_.isFunction, joined)) {
            return target_.routineName(joined) + (callFollows(end) ? QString() : u"()"_s);
        }
        if (target_.flattensSchemas && tokens_[i_].kind == TK::Word && tokens_[i_ + 2].kind == TK::Word &&
            has(catalog_.isSchema, parts.first())) {
            parts.replace(1, engineName(parts[0] + u'.' + parts[1]));
            return parts.mid(1).join(u'.');
        }
        return joined;
    }

    std::span<const Token> tokens_;
    const Catalog& catalog_;
    QStringList& parameters_;
    const Target& target_;
    std::vector<Node> leaves_;
    size_t i_ = 0;
    bool seenSignificant_ = false;
    bool first_ = false;  // the current token is the statement's first word
};

// Second pass: leaves to a tree of groups and CASE expressions.
// Inside a group or CASE, `closer` is the leaf that ends it; an unbalanced closer ends
// the innermost one early and the text stays as written.
std::vector<Node> buildTree(std::vector<Node>& leaves, size_t& i, std::optional<NK> closer) {
    std::vector<Node> seq;
    while (i < leaves.size()) {
        Node& leaf = leaves[i];
        if (leaf.is(NK::Close) || leaf.is(NK::CaseEnd)) {
            if (closer) return seq;
            leaf.kind = leaf.is(NK::Close) ? NK::Symbol : NK::Keyword;
        }
        ++i;
        if (leaf.is(NK::Group) || leaf.is(NK::Case)) {
            const NK wanted = leaf.is(NK::Group) ? NK::Close : NK::CaseEnd;
            Node node{leaf.kind, leaf.text, {}, buildTree(leaves, i, wanted)};
            if (i < leaves.size() && leaves[i].is(wanted)) node.close = leaves[i++].text;
            seq.push_back(std::move(node));
        } else {
            seq.push_back(std::move(leaf));
        }
    }
    return seq;
}

// A number literal written with digits only that fits 64 bits.
bool isIntegerLiteral(const QString& text) {
    bool ok = false;
    text.toLongLong(&ok);
    return ok && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// An integer literal beyond 64 bits, which the engine would turn into a double.
bool isLongInteger(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) &&
           !isIntegerLiteral(text);
}

// Comparison operators, after which a text may need Oracle's implicit conversion.
const QSet<QString> kComparisons = {u"="_s, u"<>"_s, u"!="_s, u"<"_s, u">"_s, u"<="_s, u">="_s};

// Fourth pass: the text of a sequence, with Oracle's operators where SQLite's differ:
// || binds like + and - (looser than * and /), division is exact and fails on zero, a
// text compared with a computed value is converted as Oracle converts it, and ORDER BY
// sorts Nulls as Oracle does.
class Emitter {
public:
    Emitter(const std::vector<Node>& seq, const Target& target)
        : seq_(seq), target_(target), sig_(significantNodes(seq)) {
        nullEmptyTexts();
        renameAggregates();
        findExpressions();
        findOrderTerms();
    }

    QString text() const {
        QString out;
        for (size_t i = 0; i < seq_.size(); ++i) {
            out += prefixes_.value(i);
            const auto replaced = replaced_.constFind(i);
            out += replaced != replaced_.cend() ? *replaced : node(seq_[i], target_);
            out += suffixes_.value(i);
        }
        return out;
    }

private:
    // Significant positions: a term's first and last.
    struct Term {
        size_t first, last;
    };
    // Terms joined by +, - and ||; `ops` are the operators' positions, `end` the
    // position after the last term.
    struct Sum {
        std::vector<Term> terms;
        std::vector<size_t> ops;
        size_t end = 0;
    };

    static QString node(const Node& n, const Target& target) {
        switch (n.kind) {
        case NK::Group:
        case NK::Case: return n.text + Emitter(n.children, target).text() + n.close;
        case NK::Operand:
            if (target.quotesLongIntegers && isLongInteger(n.text)) return u'\'' + n.text + u'\'';
            return n.text;
        default: return n.text;
        }
    }

    // An aggregate the target writes as another function: the name before its group.
    void renameAggregates() {
        if (target_.aggregateFunctions.isEmpty()) return;
        for (size_t s = 0; s + 1 < sig_.size(); ++s) {
            if (!at(s).is(NK::Operand) || !at(s + 1).is(NK::Group)) continue;
            const auto name = target_.aggregateFunctions.constFind(at(s).text.toLower());
            if (name != target_.aggregateFunctions.cend()) replaced_[sig_[s]] = *name;
        }
    }

    const Node& at(size_t s) const { return seq_[sig_[s]]; }

    // A call of a function that gives '' where Oracle gives Null is wrapped first, so that
    // the operators' rewrites go around it.
    void nullEmptyTexts() {
        for (size_t s = 0; s + 1 < sig_.size(); ++s) {
            if (!at(s).is(NK::Operand) || !at(s + 1).is(NK::Group) ||
                !target_.emptyTextFunctions.contains(at(s).text.toLower()))
                continue;
            prefixes_[sig_[s]] += u"NULLIF("_s;
            suffixes_[sig_[s + 1]] += u", '')"_s;
        }
    }

    // The position after the factor at s (signs, then a value, a call, a group or a CASE).
    std::optional<size_t> factorEnd(size_t s) {
        const size_t first = s;
        while (s < sig_.size() && at(s).isSign()) ++s;
        if (s >= sig_.size()) return std::nullopt;
        std::optional<size_t> end;
        if (at(s).is(NK::Operand)) end = s + 1 < sig_.size() && at(s + 1).is(NK::Group) ? s + 2 : s + 1;
        else if (at(s).is(NK::Group) || at(s).is(NK::Case)) end = s + 1;
        if (end && s == first + 1 && at(first).isSymbol(u"-") && isUnary(first)) negate(first, *end - 1);
        return end;
    }

    // Whether the sign at s stands before a value rather than between two.
    bool isUnary(size_t s) const {
        static const QSet<QString> kBefore = {u"SELECT"_s, u"WHEN"_s, u"THEN"_s, u"ELSE"_s, u"AND"_s, u"OR"_s,
                                              u"NOT"_s,    u"WHERE"_s, u"HAVING"_s, u"ON"_s};
        if (s == 0) return true;
        const Node& before = at(s - 1);
        if (before.is(NK::Symbol)) return !before.isSymbol(u")");
        return before.is(NK::Keyword) && kBefore.contains(before.text.toUpper());
    }

    // A value computed in decimal may travel as its text, which the engine's minus would
    // make a double: -x becomes 0 - x in decimal, and a long integer takes its sign inside
    // its text. Plain numbers, columns and parameters keep the engine's minus.
    void negate(size_t sign, size_t last) {
        if (target_.operatorFunctions.isEmpty() || !negated_.insert(sign).second) return;
        const Node& value = at(sign + 1);
        if (value.is(NK::Operand) && isLongInteger(value.text)) {
            for (size_t i = sig_[sign]; i < sig_[sign + 1]; ++i) replaced_[i] = QString();
            replaced_[sig_[sign + 1]] = u"'-"_s + value.text + u'\'';
            return;
        }
        if (sign + 1 == last && value.is(NK::Operand)) return;
        replaced_[sig_[sign]] = target_.operatorFunctions.value(u"-"_s) + u"(0, "_s;
        suffixes_[sig_[last]] += u')';
    }

    // The position after the term at s (factors joined by * and /); its operators are
    // rewritten on the way.
    std::optional<size_t> termEnd(size_t s) {
        std::optional<size_t> end = factorEnd(s);
        Chain chain{s, {}, {}};
        while (end && *end < sig_.size() && (at(*end).isSymbol(u"*") || at(*end).isSymbol(u"/"))) {
            const std::optional<size_t> next = factorEnd(*end + 1);
            if (!next) break;
            chain.ops.push_back(*end);
            chain.lasts.push_back(*next - 1);
            end = next;
        }
        if (!end || chain.ops.empty()) return end;
        const bool divides = std::any_of(chain.ops.begin(), chain.ops.end(), [this](size_t op) { return at(op).isSymbol(u"/"); });
        if (!target_.operatorFunctions.isEmpty() && (divides || !integerLiterals(s, *end))) {
            callOperators(chain);
            return end;
        }
        for (size_t k = 0; k < chain.ops.size(); ++k) {
            if (!at(chain.ops[k]).isSymbol(u"/")) continue;
            // Oracle divides exactly, and raises an error for a zero divisor.
            replaced_[sig_[chain.ops[k]]] = target_.divide;
            prefixes_[sig_[chain.ops[k] + 1]].prepend(target_.divisorOpen);
            suffixes_[sig_[chain.lasts[k]]] += target_.divisorClose;
        }
        return end;
    }

    // Whether every operand from s to end (exclusive) is an integer literal (signs and
    // operators between them) and nothing is divided: the engine's integer arithmetic
    // gives Oracle's answer.
    bool integerLiterals(size_t s, size_t end) const {
        for (; s < end; ++s) {
            const Node& n = at(s);
            if (n.is(NK::Symbol) && (n.isSign() || n.isSymbol(u"*"))) continue;
            if (!n.is(NK::Operand) || !isIntegerLiteral(n.text)) return false;
        }
        return true;
    }

    // Operators applied left to right from the operand at `first`: operator k joins what
    // comes before it and the operand ending at lasts[k].
    struct Chain {
        size_t first;
        std::vector<size_t> ops, lasts;
    };

    // a op1 b op2 c becomes f2(f1(a, b), c), the functions computing as Oracle does.
    void callOperators(const Chain& chain) {
        QString open;
        for (size_t op : chain.ops) {
            open.prepend(target_.operatorFunctions.value(at(op).text) + u'(');
            replaceOperator(op, u", "_s);
        }
        for (size_t last : chain.lasts) suffixes_[sig_[last]] += u')';
        prefixes_[sig_[chain.first]].prepend(open);
    }

    std::optional<Sum> sumAt(size_t s) {
        const std::optional<size_t> first = termEnd(s);
        if (!first) return std::nullopt;
        Sum sum{{{s, *first - 1}}, {}, *first};
        while (sum.end < sig_.size() && (at(sum.end).isSign() || at(sum.end).isSymbol(u"||"))) {
            const std::optional<size_t> next = termEnd(sum.end + 1);
            if (!next) break;
            sum.ops.push_back(sum.end);
            sum.terms.push_back({sum.end + 1, *next - 1});
            sum.end = *next;
        }
        const bool concatenates = std::any_of(sum.ops.begin(), sum.ops.end(), [this](size_t op) { return at(op).isSymbol(u"||"); });
        if (!sum.ops.empty() && !concatenates && !target_.operatorFunctions.isEmpty() && !integerLiterals(s, sum.end)) {
            Chain chain{s, sum.ops, {}};
            for (size_t k = 1; k < sum.terms.size(); ++k) chain.lasts.push_back(sum.terms[k].last);
            callOperators(chain);
        }
        return sum;
    }

    // The operator at significant position s becomes `text`, the blanks around it go.
    void replaceOperator(size_t s, const QString& text) {
        for (size_t i = sig_[s - 1] + 1; i < sig_[s + 1]; ++i) replaced_[i] = QString();
        replaced_[sig_[s]] = text;
    }

    // A run of || operators becomes one call (oracle_concat) of everything before the run
    // (the operators are left-associative) and each operand of the run.
    void concatenations(const Sum& sum) {
        for (size_t k = 0; k < sum.ops.size(); ++k) {
            if (!at(sum.ops[k]).isSymbol(u"||")) continue;
            if (k > 0 || isArithmetic(sum.terms[0])) writeNumber({sum.terms[0].first, sum.terms[k].last});
            prefixes_[sig_[sum.terms.front().first]].prepend(target_.concatOpen);
            for (; k < sum.ops.size() && at(sum.ops[k]).isSymbol(u"||"); ++k) {
                replaceOperator(sum.ops[k], u", "_s);
                if (isArithmetic(sum.terms[k + 1])) writeNumber(sum.terms[k + 1]);
            }
            suffixes_[sig_[sum.terms[k].last]] += target_.concatClose;
        }
    }

    // A number literal, a signed value or a product or quotient: what is surely a number.
    bool isArithmetic(const Term& term) const {
        const Node& first = at(term.first);
        if (term.first == term.last) return first.is(NK::Operand) && (first.text.front().isDigit() || first.text.front() == u'.');
        for (size_t s = term.first; s <= term.last; ++s) {
            if (at(s).isSymbol(u"*") || at(s).isSymbol(u"/")) return true;
        }
        return first.isSign();
    }

    void writeNumber(const Term& operand) {
        if (target_.numberTextOpen.isEmpty()) return;
        prefixes_[sig_[operand.first]].prepend(target_.numberTextOpen);
        suffixes_[sig_[operand.last]] += target_.numberTextClose;
    }

    bool isLone(const Sum& sum) const { return sum.terms.size() == 1 && sum.terms[0].first == sum.terms[0].last; }

    // A text literal or a parameter (search dialogs bind every value as text).
    bool isTextValue(const Sum& sum) const {
        if (!isLone(sum) || !at(sum.terms[0].first).is(NK::Operand)) return false;
        const QString& t = at(sum.terms[0].first).text;
        return t.startsWith(u'\'') || t.startsWith(u'?');
    }

    // A column has an affinity that makes SQLite convert a text as Oracle would.
    bool isColumn(const Sum& sum) const {
        if (!isLone(sum) || !at(sum.terms[0].first).is(NK::Operand)) return false;
        const QString& t = at(sum.terms[0].first).text;
        return (t.front().isLetter() || t.front() == u'_' || t.front() == u'"') && !t.contains(u'(');
    }

    bool needsConversion(const Sum& a, const Sum& b) const {
        return isTextValue(a) && !isTextValue(b) && !isColumn(b);
    }

    // left op right becomes <open>left, right) op 0.
    void compareThrough(const QString& open, const Sum& left, size_t s, const Sum& right) {
        prefixes_[sig_[left.terms.front().first]].prepend(open);
        const QString op = at(s).text;
        replaceOperator(s, u", "_s);
        suffixes_[sig_[right.terms.back().last]] += u") "_s + op + u" 0"_s;
    }

    // A value the target computes in decimal (with its operator functions or aggregates),
    // or an integer literal beyond 64 bits.
    bool isExactNumber(const Sum& sum) const {
        if (target_.operatorFunctions.isEmpty()) return false;
        const auto concatenation = [this](size_t op) { return at(op).isSymbol(u"||"); };
        if (std::any_of(sum.ops.begin(), sum.ops.end(), concatenation)) return false;
        if (!sum.ops.empty()) return true;
        const Term& term = sum.terms.front();
        for (size_t s = term.first; s <= term.last; ++s) {
            if (at(s).isSymbol(u"*") || at(s).isSymbol(u"/")) return true;
        }
        const Node& first = at(term.first);
        if (term.first == term.last) return first.is(NK::Operand) && isLongInteger(first.text);
        return term.last == term.first + 1 && first.is(NK::Operand) && at(term.last).is(NK::Group) &&
               target_.aggregateFunctions.contains(first.text.toLower());
    }

    void findExpressions() {
        for (size_t s = 0; s < sig_.size();) {
            std::optional<Sum> left = sumAt(s);
            if (!left) {
                ++s;
                continue;
            }
            concatenations(*left);
            s = left->end;
            if (s + 1 >= sig_.size() || !at(s).is(NK::Symbol) || !kComparisons.contains(at(s).text)) continue;
            const std::optional<Sum> right = sumAt(s + 1);
            if (!right) continue;
            concatenations(*right);
            const bool numbers = !target_.numberComparison.isEmpty() && (isExactNumber(*left) || isExactNumber(*right)) &&
                                 !isColumn(*left) && !isColumn(*right);
            if (numbers) {
                compareThrough(target_.numberComparison, *left, s, *right);
            } else if (target_.convertsComparisons && (needsConversion(*left, *right) || needsConversion(*right, *left))) {
                compareThrough(u"oracle_compare("_s, *left, s, *right);
            }
            s = right->end;
        }
    }

    // Oracle sorts Nulls as the highest values, SQLite as the lowest: every ORDER BY
    // term without its own NULLS clause gets Oracle's order spelled out.
    void findOrderTerms() {
        for (size_t s = 0; s + 1 < sig_.size(); ++s) {
            if (!at(s).isWord(u"ORDER") || !at(s + 1).isWord(u"BY")) continue;
            size_t first = s + 2;
            for (size_t e = first;; ++e) {
                const bool atEnd = e == sig_.size() || kOrderByEnds.contains(at(e).text.toUpper());
                if (!atEnd && !at(e).isSymbol(u",")) continue;
                if (e > first) markTerm(first, e - 1);
                if (atEnd) break;
                first = e + 1;
            }
        }
    }

    void markTerm(size_t first, size_t last) {
        for (size_t s = first; s <= last; ++s) {
            if (at(s).isWord(u"NULLS")) return;
        }
        suffixes_[sig_[last]] += at(last).isWord(u"DESC") ? u" NULLS FIRST"_s : u" NULLS LAST"_s;
    }

    const std::vector<Node>& seq_;
    const Target& target_;
    const std::vector<size_t> sig_;
    // By position in seq_: text before a node, in place of it, after it.
    QHash<size_t, QString> prefixes_, replaced_, suffixes_;
    std::set<size_t> negated_;  // significant positions of the minus signs rewritten
};

// Third pass: the Oracle forms of every query level, innermost first, then the engine's.
void rewriteForms(std::vector<Node>& seq, const Target& target) {
    for (Node& n : seq) {
        if (n.is(NK::Group) || n.is(NK::Case)) rewriteForms(n.children, target);
    }
    rewriteOracleForms(seq, target);
    if (target.forms) target.forms(seq, target);
}

}  // namespace

std::vector<size_t> significantNodes(const std::vector<Node>& seq) {
    std::vector<size_t> out;
    for (size_t i = 0; i < seq.size(); ++i) {
        if (!seq[i].is(NK::Trivia)) out.push_back(i);
    }
    return out;
}

QString rewrite(std::span<const Token> tokens, const Catalog& catalog, QStringList& parameters, const Target& target,
                std::vector<std::optional<ColumnType>>* columnTypes) {
    std::vector<Node> leaves = LeafBuilder(tokens, catalog, parameters, target).run();
    size_t i = 0;
    std::vector<Node> tree = buildTree(leaves, i, std::nullopt);
    rewriteForms(tree, target);
    if (target.roundsStoredNumbers) roundStoredNumbers(tree, catalog);
    if (target.finish) target.finish(tree, parameters);
    if (columnTypes) *columnTypes = typeSelectList(tree, catalog, target);
    return Emitter(tree, target).text();
}

}  // namespace platform::db::dialect

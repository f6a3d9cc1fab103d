#include "platform/db/sqlrewriter.h"

#include <QHash>
#include <QSet>
#include <map>
#include <optional>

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

// A piece of the rewritten statement: a leaf, a parenthesised group or a CASE ... END.
struct Node {
    enum class Kind { Trivia, Keyword, Operand, Symbol, Group, Case, Close, CaseEnd } kind;
    QString text;   // a leaf's text, or the opening text of a group or CASE
    QString close;  // the closing text of a group or CASE, empty when missing
    std::vector<Node> children;

    bool is(Kind k) const { return kind == k; }
    bool isSymbol(QStringView s) const { return kind == Kind::Symbol && text == s; }
    bool isWord(QStringView w) const {
        return (kind == Kind::Keyword || kind == Kind::Operand) &&
               text.compare(w, Qt::CaseInsensitive) == 0;
    }
    bool isSign() const { return isSymbol(u"+") || isSymbol(u"-"); }
};
using NK = Node::Kind;

// First pass: tokens to leaves, with parameters, hidden values and dotted names rewritten.
class LeafBuilder {
public:
    LeafBuilder(std::span<const Token> tokens, const Catalog& catalog, QStringList& parameters)
        : tokens_(tokens), catalog_(catalog), parameters_(parameters) {}

    std::vector<Node> run() {
        for (i_ = 0; i_ < tokens_.size();) step();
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
        return u'?' + QString::number(index + 1);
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
        if (t.kind == TK::QuotedName) return push(NK::Operand, t.text);
        const QString upper = t.text.toUpper();
        // The bound time carries the date mark, so that SYSDATE reads as a date.
        if (upper == u"SYSDATE") return push(NK::Operand, u"oracle_date("_s + parameter(u"__SYSDATE"_s) + u')');
        if (upper == u"USER" && !callFollows(i_ + 1)) return push(NK::Operand, parameter(u"__USER"_s));
        if (upper == u"CASE") return push(NK::Case, t.text);
        if (upper == u"END") return push(NK::CaseEnd, t.text);
        // Oracle's DELETE may leave out FROM; SQLite's may not.
        const Token* after = nextSignificant(i_ + 1);
        if (first_ && upper == u"DELETE" && !(after && after->isWord(u"FROM")))
            return push(NK::Keyword, t.text + u" FROM"_s);
        push(kKeywords.contains(upper) ? NK::Keyword : NK::Operand, t.text);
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
            return u"oracle_nextval('"_s + sequence + u"')"_s;
        }
        if (plain && parts.size() <= 3 && has(catalog_.isFunction, joined)) {
            return engineName(joined) + (callFollows(end) ? QString() : u"()"_s);
        }
        if (tokens_[i_].kind == TK::Word && tokens_[i_ + 2].kind == TK::Word &&
            has(catalog_.isSchema, parts.first())) {
            parts.replace(1, engineName(parts[0] + u'.' + parts[1]));
            return parts.mid(1).join(u'.');
        }
        return joined;
    }

    std::span<const Token> tokens_;
    const Catalog& catalog_;
    QStringList& parameters_;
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

// Third pass: the text of a sequence, with || chains and ORDER BY terms rewritten.
class Emitter {
public:
    explicit Emitter(const std::vector<Node>& seq) : seq_(seq) {
        for (size_t i = 0; i < seq.size(); ++i) {
            if (!seq[i].is(NK::Trivia)) sig_.push_back(i);
        }
        findChains();
        findOrderTerms();
    }

    QString text() const {
        QString out;
        for (size_t i = 0; i < seq_.size();) {
            size_t last = i;
            if (const auto chain = chains_.find(i); chain != chains_.end()) {
                QStringList operands;
                for (const auto& [from, to] : chain->second) operands << range(from, to);
                out += u"oracle_concat("_s + operands.join(u", "_s) + u')';
                last = chain->second.back().second;
            } else {
                out += node(seq_[i]);
            }
            out += suffixes_.value(last);
            i = last + 1;
        }
        return out;
    }

private:
    using Range = std::pair<size_t, size_t>;

    static QString node(const Node& n) {
        switch (n.kind) {
        case NK::Group:
        case NK::Case: return n.text + Emitter(n.children).text() + n.close;
        // Oracle divides exactly; SQLite would cut integer quotients.
        case NK::Symbol: return n.text == u"/" ? u"* 1.0 /"_s : n.text;
        default: return n.text;
        }
    }

    QString range(size_t from, size_t to) const {
        QString out;
        for (size_t i = from; i <= to; ++i) out += node(seq_[i]);
        return out;
    }

    const Node& at(size_t s) const { return seq_[sig_[s]]; }

    // The first significant position of the operand that ends at s, if any. Operands
    // are what binds tighter than || in SQLite: a signed primary.
    std::optional<size_t> operandStart(size_t s) const {
        size_t start = s;
        if (at(s).is(NK::Group)) {
            if (s > 0 && at(s - 1).is(NK::Operand)) start = s - 1;
        } else if (!at(s).is(NK::Operand) && !at(s).is(NK::Case)) {
            return std::nullopt;
        }
        while (start > 0 && at(start - 1).isSign() &&
               (start == 1 || at(start - 2).is(NK::Keyword) || at(start - 2).is(NK::Symbol))) {
            --start;
        }
        return start;
    }

    // The last significant position of the operand that starts at s, if any.
    std::optional<size_t> operandEnd(size_t s) const {
        while (s < sig_.size() && at(s).isSign()) ++s;
        if (s >= sig_.size()) return std::nullopt;
        if (at(s).is(NK::Operand)) {
            return s + 1 < sig_.size() && at(s + 1).is(NK::Group) ? s + 1 : s;
        }
        if (at(s).is(NK::Group) || at(s).is(NK::Case)) return s;
        return std::nullopt;
    }

    void findChains() {
        for (size_t s = 1; s < sig_.size(); ++s) {
            if (!at(s).isSymbol(u"||")) continue;
            const auto start = operandStart(s - 1);
            if (!start) continue;
            std::vector<Range> operands{{sig_[*start], sig_[s - 1]}};
            while (s < sig_.size() && at(s).isSymbol(u"||")) {
                const auto end = operandEnd(s + 1);
                if (!end) break;
                operands.push_back({sig_[s + 1], sig_[*end]});
                s = *end + 1;
            }
            if (operands.size() > 1) chains_.emplace(operands.front().first, std::move(operands));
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
        suffixes_[sig_[last]] = at(last).isWord(u"DESC") ? u" NULLS FIRST"_s : u" NULLS LAST"_s;
    }

    const std::vector<Node>& seq_;
    std::vector<size_t> sig_;
    std::map<size_t, std::vector<Range>> chains_;  // by the position where a chain starts
    QHash<size_t, QString> suffixes_;
};

}  // namespace

QString rewrite(std::span<const Token> tokens, const Catalog& catalog, QStringList& parameters) {
    std::vector<Node> leaves = LeafBuilder(tokens, catalog, parameters).run();
    size_t i = 0;
    const std::vector<Node> tree = buildTree(leaves, i, std::nullopt);
    return Emitter(tree).text();
}

}  // namespace platform::db::dialect

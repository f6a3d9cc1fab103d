/*
 * Rewrites Oracle's own query forms in a sequence of SQL nodes: TRIM with FROM becomes a plain
 * call, a ROWNUM condition a LIMIT, and (+) conditions LEFT JOINs. rewriteOracleForms() treats the
 * TRIMs first, then cuts the sequence at its set operators and gives each piece to a Query. A
 * Query finds its clauses when constructed; rewrite() then splits WHERE into conditions, and the
 * ROWNUM and (+) steps empty the ones they take over, so that what remains is the new WHERE
 * clause. Apart from TRIM's arguments, only the nodes of the given level are looked at, not those
 * inside groups.
 */
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "platform/db/dialect.h"
#include "platform/db/errors.h"
#include "platform/db/sqlnode.h"
#include "platform/db/sqltarget.h"

namespace platform::db::dialect {

using namespace Qt::StringLiterals;

namespace {

using Nodes = std::vector<Node>;

Node blank() { return {NK::Trivia, u" "_s, {}, {}}; }
// The text may be more than one word, as with "LEFT JOIN" or "LIMIT 5".
Node keyword(const QString& text) { return {NK::Keyword, text, {}, {}}; }

// Words that end the WHERE clause of one query.
const QSet<QString> kWhereEnds = {u"GROUP"_s, u"ORDER"_s, u"HAVING"_s, u"CONNECT"_s, u"START"_s, u"FOR"_s};
const QSet<QString> kSetOperators = {u"UNION"_s, u"EXCEPT"_s, u"INTERSECT"_s};

Nodes trimmed(Nodes nodes) {
    while (!nodes.empty() && nodes.front().is(NK::Trivia)) nodes.erase(nodes.begin());
    while (!nodes.empty() && nodes.back().is(NK::Trivia)) nodes.pop_back();
    return nodes;
}

// Parts of `nodes` between separators at this level.
std::vector<Nodes> split(const Nodes& nodes, const std::function<bool(const Node&)>& separates) {
    // Starts with one part, so empty input gives one empty part, as does a separator at either
    // end. The separators themselves are dropped.
    std::vector<Nodes> parts(1);
    for (const Node& n : nodes) {
        if (separates(n)) parts.emplace_back();
        else parts.back().push_back(n);
    }
    return parts;
}

// The conditions of a WHERE clause joined by AND (the AND of BETWEEN excepted).
std::vector<Nodes> conditions(const Nodes& where) {
    // In "a BETWEEN 1 AND 2 AND b = 3" the first AND uses up the flag and stays in its condition,
    // and the second one separates. This needs split() to ask once per node, in order.
    bool between = false;
    return split(where, [&between](const Node& n) {
        if (n.isWord(u"BETWEEN")) between = true;
        if (!n.isWord(u"AND")) return false;
        return !std::exchange(between, false);
    });
}

// `nodes` must not be `to` itself, as inserting a vector's own range into it is undefined.
void append(Nodes& to, const Nodes& nodes) { to.insert(to.end(), nodes.begin(), nodes.end()); }

// An empty part still gets its separator, so callers with parts that may be empty drop them first.
Nodes joined(const std::vector<Nodes>& parts, const Nodes& separator) {
    Nodes out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) append(out, separator);
        append(out, trimmed(parts[i]));
    }
    return out;
}

// The table a column name is qualified with ("b" of "b.x"), empty when unqualified.
QString qualifier(const Node& n) {
    // Cuts at the last dot, so "HR.EMP.ID" gives "hr.emp"; lower case matches the names
    // outerJoins() collects.
    const qsizetype dot = n.text.lastIndexOf(u'.');
    return n.is(NK::Operand) && dot > 0 && !n.text.contains(u'(') ? n.text.left(dot).toLower() : QString();
}

// Which of the FROM list's tables (by alias or name) qualifies the column `n`; -1 for none.
qsizetype tableOf(const QStringList& names, const Node& n) {
    const QString q = qualifier(n);
    // An empty qualifier must not be looked up: an empty FROM item puts an empty name in the list,
    // which would match.
    return q.isEmpty() ? -1 : names.indexOf(q);
}

// One query: SELECT ... FROM list [WHERE conditions] [rest].
class Query {
public:
    // `target` is kept by reference and must outlive the Query.
    Query(Nodes nodes, const Target& target) : nodes_(std::move(nodes)), target_(target) {
        // Also the query of an INSERT ... SELECT.
        for (size_t i = 0; i < nodes_.size(); ++i) {
            const Node& n = nodes_[i];
            if (n.isWord(u"SELECT")) isSelect_ = true;
            // Without a SELECT before it, as in DELETE FROM, the FROM is ignored and rewrite()
            // returns the nodes as they came.
            if (n.isWord(u"FROM") && isSelect_ && !from_) from_ = i;
            if (n.isWord(u"WHERE") && from_ && !where_) where_ = i;
            if (where_ && !whereEnd_ && n.is(NK::Keyword) && kWhereEnds.contains(n.text.toUpper())) whereEnd_ = i;
            if (n.isWord(u"ORDER") || n.isWord(u"GROUP")) ordersOrGroups_ = true;
        }
        // Whenever where_ is set, whereEnd_ is too; rewrite() dereferences it on that ground.
        if (where_ && !whereEnd_) whereEnd_ = nodes_.size();
    }

    // Call once: it may move nodes_ away.
    Nodes rewrite(bool compound) {
        if (!from_) return std::move(nodes_);
        // This copy stays whole while the conditions are emptied, so both steps below can still
        // search the full clause for OR and (+).
        Nodes where = where_ ? Nodes(nodes_.begin() + *where_ + 1, nodes_.begin() + *whereEnd_) : Nodes();
        std::vector<Nodes> conds = where_ ? conditions(where) : std::vector<Nodes>();
        std::optional<qint64> limit = rownumLimit(conds, where, compound);
        std::vector<Nodes> items = split(Nodes(nodes_.begin() + *from_ + 1, nodes_.begin() + (where_ ? *where_ : end())),
                                         [](const Node& n) { return n.isSymbol(u","); });
        Nodes from = outerJoins(items, conds, where);
        // Nothing to change: the steps above worked on copies, so the original nodes go back with
        // their spacing.
        if (!limit && from.empty()) return std::move(nodes_);

        Nodes out(nodes_.begin(), nodes_.begin() + *from_ + 1);
        out.push_back(blank());
        append(out, from.empty() ? joined(items, {{NK::Symbol, u","_s, {}, {}}, blank()}) : from);
        // Conditions moved to LIMIT or ON are empty by now and would leave a stray AND or a bare
        // WHERE: "FROM t WHERE ROWNUM <= 5" becomes "FROM t LIMIT 5".
        std::erase_if(conds, [](const Nodes& c) { return trimmed(c).empty(); });
        if (!conds.empty()) {
            append(out, {blank(), keyword(u"WHERE"_s), blank()});
            append(out, joined(conds, {blank(), keyword(u"AND"_s), blank()}));
        }
        const Nodes rest(nodes_.begin() + (where_ ? *whereEnd_ : end()), nodes_.end());
        if (!rest.empty()) out.push_back(blank());
        append(out, rest);
        if (limit) append(out, {blank(), keyword(u"LIMIT "_s + QString::number(*limit))});
        // The blanks that ended the query stay, so that a UNION after it stays apart from
        // its last word ("= :id\nUNION", not "= ?1UNION").
        if (!out.back().is(NK::Trivia)) {
            auto blanks = nodes_.end();
            while (blanks != nodes_.begin() && std::prev(blanks)->is(NK::Trivia)) --blanks;
            out.insert(out.end(), blanks, nodes_.end());
        }
        return out;
    }

private:
    // Where the FROM list ends without a WHERE clause.
    size_t end() const {
        for (size_t i = *from_ + 1; i < nodes_.size(); ++i) {
            if (nodes_[i].is(NK::Keyword) && kWhereEnds.contains(nodes_[i].text.toUpper())) return i;
        }
        return nodes_.size();
    }

    // `ROWNUM <= n`, `ROWNUM < n` or `ROWNUM = n` among the conditions becomes a LIMIT.
    std::optional<qint64> rownumLimit(std::vector<Nodes>& conds, const Nodes& where, bool compound) const {
        for (Nodes& cond : conds) {
            const std::vector<size_t> sig = significantNodes(cond);
            if (sig.empty() || !cond[sig[0]].isWord(u"ROWNUM")) continue;
            // The size test comes first, so that sig[2] exists. A bind variable does not start
            // with a digit and is refused, as the limit must be known here.
            const bool shape = sig.size() == 3 && cond[sig[2]].is(NK::Operand) && cond[sig[2]].text.front().isDigit();
            const QString op = shape ? cond[sig[1]].text : QString();
            // `op` is empty for a wrong shape and so fails here too. The code below relies on
            // refuse() not returning.
            if (op != u"<=" && op != u"<" && op != u"=") target_.refuse(u"ROWNUM other than ROWNUM <= n, < n or = n"_s);
            // Oracle numbers rows before sorting or grouping, whereas LIMIT counts after; beside
            // an OR the condition need not hold for every row.
            if (compound || ordersOrGroups_ || std::any_of(where.begin(), where.end(), [](const Node& n) { return n.isWord(u"OR"); }))
                target_.refuse(u"ROWNUM in a query with ORDER BY, GROUP BY, OR or a set operator"_s);
            const double n = cond[sig[2]].text.toDouble();
            // "<= 2.5" gives 2, "< 5" gives 4 and "< 2.5" gives 3 - 1 = 2. "= 1" gives one row and
            // "= 2" none, because no row can be numbered 2 before one has been accepted as 1.
            const double rows = op == u"<=" ? std::floor(n) : op == u"<" ? std::ceil(n) - 1 : n == 1 ? 1 : 0;
            cond.clear();
            // "< 0" comes to -1, which SQLite would read as no limit at all.
            return static_cast<qint64>(std::max(rows, 0.0));
        }
        return std::nullopt;
    }

    // Tables outer-joined with (+) become LEFT JOINs after the others, their conditions
    // the ON clause; the nodes of the new FROM list, none when there is no (+).
    Nodes outerJoins(const std::vector<Nodes>& items, std::vector<Nodes>& conds, const Nodes& where) const {
        if (std::none_of(where.begin(), where.end(), [](const Node& n) { return n.isOuterMark(); })) return {};
        if (std::any_of(where.begin(), where.end(), [](const Node& n) { return n.isWord(u"OR"); }))
            throw DatabaseError(u"ORA-01719: outer join operator (+) not allowed in operand of OR or IN"_s);
        QStringList names;
        for (const Nodes& item : items) {
            if (std::any_of(item.begin(), item.end(), [](const Node& n) { return n.isWord(u"JOIN"); }))
                throw DatabaseError(u"ORA-25156: old style outer join (+) cannot be used with ANSI joins"_s);
            const std::vector<size_t> sig = significantNodes(item);
            // The last node is the alias if there is one: "emp e" gives "e", "emp" gives "emp".
            // The position in `names` is the table's index in `on`, `needs` and `placed` as well.
            names << (sig.empty() ? QString() : item[sig.back()].text.toLower());
        }
        // For each table, the conditions of its ON clause and the other tables those conditions
        // read.
        std::vector<std::vector<Nodes>> on(items.size());
        std::vector<QSet<qsizetype>> needs(items.size());
        for (Nodes& cond : conds) {
            // For "a.id = b.id(+)" the scan ends with `outer` at b and `refs` holding a and b, so
            // that b needs a.
            std::optional<qsizetype> outer;
            QSet<qsizetype> refs;
            const Node* previous = nullptr;
            for (const Node& n : cond) {
                if (n.isOuterMark()) {
                    const qsizetype table = previous ? tableOf(names, *previous) : -1;
                    if (table < 0) target_.refuse(u"(+) on a column not qualified by a table of the FROM list"_s);
                    if (outer && *outer != table)
                        throw DatabaseError(u"ORA-01468: a predicate may reference only one outer-joined table"_s);
                    outer = table;
                } else if (const qsizetype table = tableOf(names, n); table >= 0) {
                    refs.insert(table);
                }
                // Skipping trivia lets a mark find its column across a blank, as in "b.id (+)".
                if (!n.is(NK::Trivia)) previous = &n;
            }
            // A condition without a mark stays in WHERE even if it names an outer table, so it
            // filters the joined rows.
            if (!outer) continue;
            Nodes inner;
            for (Node& n : cond) {
                // The blank before a mark goes with it: "b.id (+) = 1" becomes "b.id = 1".
                if (!n.isOuterMark()) inner.push_back(std::move(n));
                else if (!inner.empty() && inner.back().is(NK::Trivia)) inner.pop_back();
            }
            cond = std::move(inner);
            // A table must not wait for itself, or it would never be placed.
            refs.remove(*outer);
            needs[*outer] += refs;
            // Leaves the condition empty for rewrite() to drop.
            on[*outer].push_back(std::exchange(cond, {}));
        }
        // Inner tables first, then each outer one once the tables its ON clause reads are in.
        std::vector<Nodes> inner;
        std::vector<bool> placed(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            if (on[i].empty()) {
                inner.push_back(items[i]);
                placed[i] = true;
            }
        }
        // Where JOIN binds tighter than the comma, an ON clause after "a, b" could not see a; a
        // target can name a join word to use instead.
        const Nodes innerSeparator = target_.innerJoin.isEmpty()
                                         ? Nodes{{NK::Symbol, u","_s, {}, {}}, blank()}
                                         : Nodes{blank(), keyword(target_.innerJoin), blank()};
        Nodes out = joined(inner, innerSeparator);
        // Repeats until a pass places nothing. With FROM c, b, a and "a.id = b.id(+) AND b.k =
        // c.k(+)", the first pass skips c and places b, and the second places c.
        for (bool progress = true; progress;) {
            progress = false;
            for (size_t i = 0; i < items.size(); ++i) {
                if (placed[i] || std::any_of(needs[i].begin(), needs[i].end(), [&](qsizetype t) { return !placed[t]; })) continue;
                append(out, {blank(), keyword(u"LEFT JOIN"_s), blank()});
                append(out, trimmed(items[i]));
                append(out, {blank(), keyword(u"ON"_s), blank()});
                append(out, joined(on[i], {blank(), keyword(u"AND"_s), blank()}));
                placed[i] = progress = true;
            }
        }
        // Tables still waiting need each other, directly or in a ring, as in "a.x(+) = b.x AND
        // b.y(+) = a.y".
        if (std::find(placed.begin(), placed.end(), false) != placed.end())
            throw DatabaseError(u"ORA-01416: two tables cannot be outer-joined to each other"_s);
        return out;
    }

    Nodes nodes_;
    const Target& target_;
    bool isSelect_ = false;
    bool ordersOrGroups_ = false;
    // Indexes into nodes_, in rising order; whereEnd_ is one past the clause and may equal the
    // size.
    std::optional<size_t> from_, where_, whereEnd_;
};

// TRIM(LEADING|TRAILING|BOTH [c] FROM s) becomes LTRIM, RTRIM or TRIM of (s, c).
void rewriteTrim(Node& name, Node& group) {
    const std::vector<size_t> sig = significantNodes(group.children);
    const auto from = std::find_if(sig.begin(), sig.end(), [&](size_t i) { return group.children[i].isWord(u"FROM"); });
    // A TRIM without FROM is left as it is.
    if (from == sig.end()) return;
    static const std::pair<QStringView, QString> kSides[] = {
        {u"LEADING", u"ltrim"_s}, {u"TRAILING", u"rtrim"_s}, {u"BOTH", u"trim"_s}};
    // Without a side word the name stays and the set starts at the first node: TRIM('x' FROM s)
    // becomes TRIM(s, 'x').
    size_t first = 0;
    for (const auto& [side, function] : kSides) {
        if (!group.children[sig[0]].isWord(side)) continue;
        name.text = function;
        first = sig[0] + 1;
    }
    const Nodes set = trimmed(Nodes(group.children.begin() + first, group.children.begin() + *from));
    Nodes args = trimmed(Nodes(group.children.begin() + *from + 1, group.children.end()));
    // The arguments swap places: TRIM(LEADING '0' FROM code) becomes ltrim(code, '0'). With no
    // set, as in TRIM(LEADING FROM s), only s is passed.
    if (!set.empty()) {
        append(args, {{NK::Symbol, u","_s, {}, {}}, blank()});
        append(args, set);
    }
    group.children = std::move(args);
}

}  // namespace

// Replaces `seq` in place. Its nodes are moved out one by one, so an error raised by a rewrite()
// leaves it unusable.
void rewriteOracleForms(Nodes& seq, const Target& target) {
    const std::vector<size_t> sig = significantNodes(seq);
    for (size_t s = 0; s + 1 < sig.size(); ++s) {
        if (seq[sig[s]].isWord(u"TRIM") && seq[sig[s + 1]].is(NK::Group)) rewriteTrim(seq[sig[s]], seq[sig[s + 1]]);
    }
    // Found before cutting, since a single piece no longer shows that it belonged to a set
    // operation.
    const bool compound = std::any_of(seq.begin(), seq.end(), [](const Node& n) {
        return n.is(NK::Keyword) && kSetOperators.contains(n.text.toUpper());
    });
    Nodes out;
    Nodes query;
    for (Node& n : seq) {
        if (n.is(NK::Keyword) && kSetOperators.contains(n.text.toUpper())) {
            // The exchange leaves `query` empty for the next piece. After UNION ALL that piece
            // begins with ALL, which is copied along with all else before its FROM.
            append(out, Query(std::exchange(query, {}), target).rewrite(compound));
            out.push_back(std::move(n));
        } else {
            query.push_back(std::move(n));
        }
    }
    // No operator follows the last piece, or the only one, so it is rewritten here.
    append(out, Query(std::move(query), target).rewrite(compound));
    seq = std::move(out);
}

}  // namespace platform::db::dialect

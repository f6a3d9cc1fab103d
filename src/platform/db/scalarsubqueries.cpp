#include "platform/db/scalarsubqueries.h"

#include <QSet>
#include <optional>

namespace platform::db::dialect {

using namespace Qt::StringLiterals;

namespace {

using Nodes = std::vector<Node>;

// Words before a parenthesised query that is a table, a set or a condition, not a value.
const QSet<QString> kNotAValueAfter = {u"FROM"_s, u"JOIN"_s, u"IN"_s,  u"EXISTS"_s, u"ANY"_s,
                                       u"ALL"_s,  u"SOME"_s, u"AS"_s, u"UNION"_s,  u"INTERSECT"_s,
                                       u"MINUS"_s, u"EXCEPT"_s, u"INTO"_s};
// Words after a parenthesised query that is one of a set.
const QSet<QString> kSetOperators = {u"UNION"_s, u"INTERSECT"_s, u"MINUS"_s, u"EXCEPT"_s};
// Words that end a FROM list.
const QSet<QString> kFromEnds = {u"WHERE"_s, u"GROUP"_s, u"ORDER"_s, u"HAVING"_s, u"UNION"_s,
                                 u"EXCEPT"_s, u"INTERSECT"_s, u"MINUS"_s, u"LIMIT"_s};
// Words of a query that the check cannot carry into its count.
const QSet<QString> kUnchecked = {u"DISTINCT"_s, u"UNIQUE"_s, u"UNION"_s, u"INTERSECT"_s, u"MINUS"_s,
                                  u"EXCEPT"_s,   u"LIMIT"_s,  u"WITH"_s};
const QSet<QString> kAggregates = {u"COUNT"_s, u"SUM"_s, u"AVG"_s, u"MAX"_s, u"MIN"_s, u"STDDEV"_s, u"VARIANCE"_s};

QString upperWord(const Node& n) {
    return n.is(NK::Keyword) || n.is(NK::Operand) ? n.text.toUpper() : QString();
}

bool isQuery(const Node& group) {
    for (const Node& c : group.children) {
        if (!c.is(NK::Trivia)) return c.isWord(u"SELECT");
    }
    return false;
}

bool hasAggregate(const Nodes& nodes) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (kAggregates.contains(upperWord(nodes[i])) && i + 1 < nodes.size() && nodes[i + 1].is(NK::Group)) return true;
        if ((nodes[i].is(NK::Group) || nodes[i].is(NK::Case)) && hasAggregate(nodes[i].children)) return true;
    }
    return false;
}

Node leaf(NK kind, const QString& text) { return {kind, text, {}, {}}; }

// The query's nodes split at its FROM: the one selected value and the rest; none when the
// query is not of the form the check handles.
std::optional<std::pair<Nodes, Nodes>> valueAndRest(const Nodes& query) {
    const std::vector<size_t> sig = significantNodes(query);
    std::optional<size_t> from;
    bool groupBy = false;
    for (size_t s = 1; s < sig.size(); ++s) {
        const Node& n = query[sig[s]];
        const QString word = upperWord(n);
        if (kUnchecked.contains(word)) return std::nullopt;
        if (!from && n.isSymbol(u",")) return std::nullopt;
        if (!from && word == u"FROM"_s) from = sig[s];
        groupBy = groupBy || word == u"GROUP"_s;
    }
    if (!from) return std::nullopt;
    Nodes value(query.begin() + static_cast<qsizetype>(sig[0]) + 1, query.begin() + static_cast<qsizetype>(*from));
    if (!groupBy && hasAggregate(value)) return std::nullopt;
    return std::pair{value, Nodes(query.begin() + static_cast<qsizetype>(*from), query.end())};
}

void check(Node& group) {
    const auto parts = valueAndRest(group.children);
    if (!parts) return;
    const auto& [value, rest] = *parts;
    Nodes count = {leaf(NK::Keyword, u"SELECT"_s), leaf(NK::Trivia, u" "_s), leaf(NK::Operand, u"1"_s),
                   leaf(NK::Trivia, u" "_s)};
    count.insert(count.end(), rest.begin(), rest.end());
    count.insert(count.end(), {leaf(NK::Trivia, u" "_s), leaf(NK::Keyword, u"LIMIT"_s), leaf(NK::Trivia, u" "_s),
                               leaf(NK::Operand, u"2"_s)});
    const Nodes counted = {leaf(NK::Keyword, u"SELECT"_s), leaf(NK::Trivia, u" "_s), leaf(NK::Operand, u"COUNT(*)"_s),
                           leaf(NK::Trivia, u" "_s), leaf(NK::Keyword, u"FROM"_s), leaf(NK::Trivia, u" "_s),
                           {NK::Group, u"("_s, u")"_s, count}};
    Nodes arguments = value;
    arguments.insert(arguments.end(), {leaf(NK::Symbol, u","_s), leaf(NK::Trivia, u" "_s),
                                       {NK::Group, u"("_s, u")"_s, counted}});
    Nodes checked = {leaf(NK::Keyword, u"SELECT"_s), leaf(NK::Trivia, u" "_s), leaf(NK::Operand, u"oracle_single_row"_s),
                     {NK::Group, u"("_s, u")"_s, arguments}, leaf(NK::Trivia, u" "_s)};
    checked.insert(checked.end(), rest.begin(), rest.end());
    group.children = std::move(checked);
}

}  // namespace

void checkScalarSubqueries(Nodes& seq, const Target&) {
    const std::vector<size_t> sig = significantNodes(seq);
    bool inFrom = false;
    for (size_t s = 0; s < sig.size(); ++s) {
        Node& n = seq[sig[s]];
        const QString word = upperWord(n);
        if (word == u"FROM"_s) inFrom = true;
        else if (kFromEnds.contains(word)) inFrom = false;
        if (!n.is(NK::Group) || !isQuery(n)) continue;
        if (s == 0) continue;
        const Node& before = seq[sig[s - 1]];
        if (kNotAValueAfter.contains(upperWord(before)) || (inFrom && before.isSymbol(u","))) continue;
        if (s + 1 < sig.size() && kSetOperators.contains(upperWord(seq[sig[s + 1]]))) continue;
        check(n);
    }
}

}  // namespace platform::db::dialect

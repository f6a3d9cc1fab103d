#include "platform/db/storednumbers.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace platform::db::dialect {

using namespace Qt::StringLiterals;

namespace {

using NK = Node::Kind;

struct Scale {
    int precision, scale;
};

std::optional<Scale> numberScale(const QString& declared) {
    static const QRegularExpression kNumber(u"^\\s*NUMBER\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(-?\\d+)\\s*)?\\)\\s*$"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = kNumber.match(declared);
    if (!m.hasMatch()) return std::nullopt;
    return Scale{m.captured(1).toInt(), m.hasCaptured(2) ? m.captured(2).toInt() : 0};
}

// The half-open ranges of positions in `seq` between top-level commas, from `from` to `to`.
std::vector<std::pair<size_t, size_t>> items(const std::vector<Node>& seq, size_t from, size_t to) {
    std::vector<std::pair<size_t, size_t>> out;
    size_t start = from;
    for (size_t i = from; i < to; ++i) {
        if (seq[i].isSymbol(u",")) {
            out.emplace_back(start, i);
            start = i + 1;
        }
    }
    out.emplace_back(start, to);
    return out;
}

// The significant part of seq[range] becomes one group: oracle_number(<value>, p, s).
void wrap(std::vector<Node>& seq, std::pair<size_t, size_t> range, Scale scale) {
    auto [first, last] = range;
    while (first < last && seq[first].is(NK::Trivia)) ++first;
    while (last > first && seq[last - 1].is(NK::Trivia)) --last;
    if (first == last) return;
    Node group{NK::Group, u"oracle_number("_s,
               u", %1, %2)"_s.arg(scale.precision).arg(scale.scale),
               std::vector<Node>(std::make_move_iterator(seq.begin() + static_cast<std::ptrdiff_t>(first)),
                                 std::make_move_iterator(seq.begin() + static_cast<std::ptrdiff_t>(last)))};
    seq.erase(seq.begin() + static_cast<std::ptrdiff_t>(first + 1), seq.begin() + static_cast<std::ptrdiff_t>(last));
    seq[first] = std::move(group);
}

QString columnName(const std::vector<Node>& seq, std::pair<size_t, size_t> range) {
    QString name;
    for (size_t i = range.first; i < range.second; ++i) {
        if (!seq[i].is(NK::Trivia)) name += seq[i].text;
    }
    return name.section(u'.', -1);
}

// The scales of `columns` of `table`, none for a column that is no NUMBER(p[,s]).
std::vector<std::optional<Scale>> scales(const Catalog& catalog, const QString& table, const QStringList& columns) {
    const QStringList declared = catalog.declaredTypes(u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + table);
    std::vector<std::optional<Scale>> out;
    for (const QString& type : declared) out.push_back(numberScale(type));
    return out;
}

// The query in seq[first...] is read through a named list of columns, WITH
// oracle_stored(c1, ...) AS (query) SELECT oracle_number(c1, p, s), ... FROM
// oracle_stored, whatever the query's form (set operators, ORDER BY).
void roundQuery(std::vector<Node>& seq, size_t first, const std::vector<std::optional<Scale>>& found) {
    QStringList names, values;
    for (size_t k = 0; k < found.size(); ++k) {
        const QString name = u"c"_s + QString::number(k + 1);
        names << name;
        values << (found[k] ? u"oracle_number(%1, %2, %3)"_s.arg(name).arg(found[k]->precision).arg(found[k]->scale)
                            : name);
    }
    Node group{NK::Group, u"WITH oracle_stored("_s + names.join(u", "_s) + u") AS ("_s,
               u") SELECT "_s + values.join(u", "_s) + u" FROM oracle_stored"_s,
               std::vector<Node>(std::make_move_iterator(seq.begin() + static_cast<std::ptrdiff_t>(first)),
                                 std::make_move_iterator(seq.end()))};
    seq.erase(seq.begin() + static_cast<std::ptrdiff_t>(first), seq.end());
    seq.push_back(std::move(group));
}

bool anyScale(const std::vector<std::optional<Scale>>& found) {
    return std::any_of(found.begin(), found.end(), [](const auto& f) { return f.has_value(); });
}

bool isQueryWord(const Node& n) { return n.isWord(u"SELECT") || n.isWord(u"WITH"); }

// The position of the first significant node of a group that holds a query, if it does.
std::optional<size_t> queryStart(const Node& group) {
    if (!group.is(NK::Group)) return std::nullopt;
    const std::vector<size_t> sig = significantNodes(group.children);
    if (sig.empty() || !isQueryWord(group.children[sig[0]])) return std::nullopt;
    return sig[0];
}

// The names of a parenthesised list of columns.
QStringList columnNames(const std::vector<Node>& list) {
    QStringList columns;
    for (const auto& range : items(list, 0, list.size())) columns << columnName(list, range);
    return columns;
}

void insert(std::vector<Node>& tree, const std::vector<size_t>& sig, const Catalog& catalog) {
    // INSERT INTO t [(columns)] VALUES (values) or INSERT INTO t [(columns)] query;
    // without a list, the values go to every column of t in order.
    if (sig.size() < 4 || !tree[sig[1]].isWord(u"INTO") || !tree[sig[2]].is(NK::Operand)) return;
    const bool listed = tree[sig[3]].is(NK::Group) && !queryStart(tree[sig[3]]);
    const size_t next = listed ? 4 : 3;
    if (sig.size() <= next) return;
    const QStringList columns = listed ? columnNames(tree[sig[3]].children) : QStringList{u"*"_s};
    const auto found = scales(catalog, tree[sig[2]].text, columns);
    if (!anyScale(found) || (listed && found.size() != static_cast<size_t>(columns.size()))) return;
    if (isQueryWord(tree[sig[next]])) return roundQuery(tree, sig[next], found);
    if (sig.size() <= next + 1 || !tree[sig[next]].isWord(u"VALUES") || !tree[sig[next + 1]].is(NK::Group)) return;
    std::vector<Node>& values = tree[sig[next + 1]].children;
    const auto ranges = items(values, 0, values.size());
    if (found.size() != ranges.size()) return;
    // From the last, so that earlier positions hold.
    for (size_t k = ranges.size(); k-- > 0;) {
        if (found[k]) wrap(values, ranges[k], *found[k]);
    }
}

void update(std::vector<Node>& tree, const std::vector<size_t>& sig, const Catalog& catalog) {
    // UPDATE t [alias] SET column = value, (column, ...) = (query), ... [WHERE ...]
    if (sig.size() < 4 || !tree[sig[1]].is(NK::Operand)) return;
    size_t s = 2;
    if (!tree[sig[s]].isWord(u"SET")) ++s;
    if (s >= sig.size() || !tree[sig[s]].isWord(u"SET")) return;
    size_t end = tree.size();
    for (size_t t = s + 1; t < sig.size(); ++t) {
        if (tree[sig[t]].isWord(u"WHERE") || tree[sig[t]].isWord(u"RETURNING")) {
            end = sig[t];
            break;
        }
    }
    // Each assignment: the range of its value, or the position of its query's group,
    // and how many columns it sets.
    struct Assignment {
        std::pair<size_t, size_t> value;
        std::optional<size_t> query;
        qsizetype columns;
    };
    std::vector<Assignment> assignments;
    QStringList columns;
    for (const auto& [from, to] : items(tree, sig[s] + 1, end)) {
        size_t eq = from;
        while (eq < to && !tree[eq].isSymbol(u"=")) ++eq;
        if (eq == to) return;
        const std::vector<size_t> target = significantNodes({tree.begin() + static_cast<std::ptrdiff_t>(from),
                                                            tree.begin() + static_cast<std::ptrdiff_t>(eq)});
        const bool row = target.size() == 1 && tree[from + target[0]].is(NK::Group);
        if (!row) {
            columns << columnName(tree, {from, eq});
            assignments.push_back({{eq + 1, to}, std::nullopt, 1});
            continue;
        }
        const QStringList names = columnNames(tree[from + target[0]].children);
        size_t query = eq + 1;
        while (query < to && tree[query].is(NK::Trivia)) ++query;
        if (query == to || !queryStart(tree[query])) return;
        columns << names;
        assignments.push_back({{eq + 1, to}, query, names.size()});
    }
    const auto found = scales(catalog, tree[sig[1]].text, columns);
    if (found.size() != static_cast<size_t>(columns.size()) || !anyScale(found)) return;
    size_t column = found.size();
    for (size_t k = assignments.size(); k-- > 0;) {
        const Assignment& a = assignments[k];
        column -= static_cast<size_t>(a.columns);
        const auto first = found.begin() + static_cast<std::ptrdiff_t>(column);
        if (!a.query) {
            if (found[column]) wrap(tree, a.value, *found[column]);
            continue;
        }
        const std::vector<std::optional<Scale>> part(first, first + a.columns);
        Node& group = tree[*a.query];
        if (anyScale(part)) roundQuery(group.children, *queryStart(group), part);
    }
}

}  // namespace

void roundStoredNumbers(std::vector<Node>& tree, const Catalog& catalog) {
    if (!catalog.declaredTypes) return;
    const std::vector<size_t> sig = significantNodes(tree);
    if (sig.empty()) return;
    if (tree[sig[0]].isWord(u"INSERT")) insert(tree, sig, catalog);
    else if (tree[sig[0]].isWord(u"UPDATE")) update(tree, sig, catalog);
}

}  // namespace platform::db::dialect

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

// INSERT INTO t (columns) query: the query's rows are read through a named list of
// columns, WITH oracle_stored(c1, ...) AS (query) SELECT oracle_number(c1, p, s), ... FROM
// oracle_stored, whatever the query's form (set operators, ORDER BY).
void insertQuery(std::vector<Node>& tree, size_t first, const std::vector<std::optional<Scale>>& found) {
    QStringList names, values;
    for (size_t k = 0; k < found.size(); ++k) {
        const QString name = u"c"_s + QString::number(k + 1);
        names << name;
        values << (found[k] ? u"oracle_number(%1, %2, %3)"_s.arg(name).arg(found[k]->precision).arg(found[k]->scale)
                            : name);
    }
    Node group{NK::Group, u"WITH oracle_stored("_s + names.join(u", "_s) + u") AS ("_s,
               u") SELECT "_s + values.join(u", "_s) + u" FROM oracle_stored"_s,
               std::vector<Node>(std::make_move_iterator(tree.begin() + static_cast<std::ptrdiff_t>(first)),
                                 std::make_move_iterator(tree.end()))};
    tree.erase(tree.begin() + static_cast<std::ptrdiff_t>(first), tree.end());
    tree.push_back(std::move(group));
}

void insert(std::vector<Node>& tree, const std::vector<size_t>& sig, const Catalog& catalog) {
    // INSERT INTO t (columns) VALUES (values) or INSERT INTO t (columns) SELECT ...
    if (sig.size() < 5 || !tree[sig[1]].isWord(u"INTO") || !tree[sig[2]].is(NK::Operand) ||
        !tree[sig[3]].is(NK::Group))
        return;
    const std::vector<Node>& names = tree[sig[3]].children;
    QStringList columns;
    for (const auto& range : items(names, 0, names.size())) columns << columnName(names, range);
    const bool query = tree[sig[4]].isWord(u"SELECT") || tree[sig[4]].isWord(u"WITH");
    if (query) {
        const auto found = scales(catalog, tree[sig[2]].text, columns);
        const bool any = std::any_of(found.begin(), found.end(), [](const auto& f) { return f.has_value(); });
        if (any && found.size() == static_cast<size_t>(columns.size())) insertQuery(tree, sig[4], found);
        return;
    }
    if (sig.size() < 6 || !tree[sig[4]].isWord(u"VALUES") || !tree[sig[5]].is(NK::Group)) return;
    std::vector<Node>& values = tree[sig[5]].children;
    const auto ranges = items(values, 0, values.size());
    if (ranges.size() != static_cast<size_t>(columns.size())) return;
    const auto found = scales(catalog, tree[sig[2]].text, columns);
    if (found.size() != ranges.size()) return;
    // From the last, so that earlier positions hold.
    for (size_t k = ranges.size(); k-- > 0;) {
        if (found[k]) wrap(values, ranges[k], *found[k]);
    }
}

void update(std::vector<Node>& tree, const std::vector<size_t>& sig, const Catalog& catalog) {
    // UPDATE t [alias] SET column = value, ... [WHERE ...]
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
    std::vector<std::pair<size_t, size_t>> values;
    QStringList columns;
    for (const auto& [from, to] : items(tree, sig[s] + 1, end)) {
        size_t eq = from;
        while (eq < to && !tree[eq].isSymbol(u"=")) ++eq;
        if (eq == to) return;  // SET (a, b) = (SELECT ...)
        columns << columnName(tree, {from, eq});
        values.emplace_back(eq + 1, to);
    }
    const auto found = scales(catalog, tree[sig[1]].text, columns);
    if (found.size() != values.size()) return;
    for (size_t k = values.size(); k-- > 0;) {
        if (found[k]) wrap(tree, values[k], *found[k]);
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

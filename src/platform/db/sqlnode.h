#pragma once

// Internal to platform/db: the pieces a statement is rewritten in.

#include <QString>
#include <vector>

namespace platform::db::dialect {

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
    // Oracle's outer join mark "(+)".
    bool isOuterMark() const {
        if (kind != Kind::Group) return false;
        int plus = 0;
        for (const Node& c : children) {
            if (c.isSymbol(u"+")) ++plus;
            else if (!c.is(Kind::Trivia)) return false;
        }
        return plus == 1;
    }
};
using NK = Node::Kind;

// Positions of the nodes of `seq` that are not blanks or comments.
std::vector<size_t> significantNodes(const std::vector<Node>& seq);

struct Target;

// Rewrites Oracle's own query forms of one query level into standard SQL, in place:
// outer joins written with (+) become LEFT JOINs, ROWNUM limits become LIMIT.
// Raises a DatabaseError for a form the rewrite cannot express.
void rewriteOracleForms(std::vector<Node>& seq, const Target& target);

}  // namespace platform::db::dialect

#pragma once

// Internal to platform/db: splits an Oracle statement text into tokens.

#include <QString>
#include <span>
#include <vector>

namespace platform::db::dialect {

struct Token {
    enum class Kind {
        Space,
        Comment,
        Word,        // identifier or keyword
        QuotedName,  // "..." as written, quotes included
        Text,        // '...' as written, quotes included
        Number,
        Parameter,   // :name; text holds the name without the colon
        Symbol,      // operator or punctuation; "::" is the literal colon ":"
    };
    Kind kind = Kind::Symbol;
    QString text;

    bool isTrivia() const { return kind == Kind::Space || kind == Kind::Comment; }
    bool isWord(QStringView word) const {
        return kind == Kind::Word && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(QStringView symbol) const { return kind == Kind::Symbol && text == symbol; }
};

// Raises a DatabaseError for an unterminated literal, quoted name or comment.
std::vector<Token> tokenize(const QString& sql);

// The text inside a quoted name, doubled quotes made single.
QString unquoteName(const QString& quoted);

// Where the dotted name that starts at `start` ends: words (and quoted names, when
// `quotedParts` is set) joined by dots with nothing in between.
size_t dottedNameEnd(std::span<const Token> tokens, size_t start, bool quotedParts);

}  // namespace platform::db::dialect

#include "platform/db/sqltokenizer.h"

#include <array>

#include "platform/db/errors.h"

namespace platform::db::dialect {

namespace {

using Kind = Token::Kind;

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

// Two-character operators kept as one token.
constexpr std::array<QStringView, 7> kPairs = {u"||", u"<=", u">=", u"<>", u"!=", u"^=", u"=>"};

class Scanner {
public:
    explicit Scanner(const QString& sql) : s_(sql) {}

    std::vector<Token> run() {
        while (pos_ < s_.size()) next();
        return std::move(tokens_);
    }

private:
    QChar at(qsizetype i) const { return i < s_.size() ? s_.at(i) : QChar(); }

    void take(Kind kind, qsizetype end) {
        tokens_.push_back({kind, s_.mid(pos_, end - pos_)});
        pos_ = end;
    }

    qsizetype skipWhile(qsizetype i, bool (*pred)(QChar)) const {
        while (i < s_.size() && pred(s_.at(i))) ++i;
        return i;
    }

    // End of a quoted run starting at pos_, where a doubled quote stands for one.
    qsizetype quotedEnd(QChar quote, const char* unterminated) const {
        qsizetype i = pos_ + 1;
        while (i < s_.size()) {
            if (s_.at(i) == quote) {
                if (at(i + 1) != quote) return i + 1;
                ++i;
            }
            ++i;
        }
        throw DatabaseError(QString::fromLatin1(unterminated));
    }

    qsizetype numberEnd() const {
        auto isDigit = [](QChar c) { return c.isDigit(); };
        qsizetype i = skipWhile(pos_, isDigit);
        if (at(i) == u'.' && at(i + 1) != u'.') i = skipWhile(i + 1, isDigit);
        if ((at(i) == u'e' || at(i) == u'E')) {
            qsizetype j = i + 1;
            if (at(j) == u'+' || at(j) == u'-') ++j;
            if (at(j).isDigit()) i = skipWhile(j, isDigit);
        }
        return i;
    }

    void colon() {
        if (at(pos_ + 1) == u':') {
            // "::" stands for a literal colon, so "::=" is the assignment ":=".
            if (at(pos_ + 2) == u'=') {
                tokens_.push_back({Kind::Symbol, QStringLiteral(":=")});
                pos_ += 3;
            } else {
                tokens_.push_back({Kind::Symbol, QStringLiteral(":")});
                pos_ += 2;
            }
        } else if (isNameChar(at(pos_ + 1))) {
            const qsizetype end = skipWhile(pos_ + 1, isNameChar);
            tokens_.push_back({Kind::Parameter, s_.mid(pos_ + 1, end - pos_ - 1)});
            pos_ = end;
        } else {
            take(Kind::Symbol, pos_ + (at(pos_ + 1) == u'=' ? 2 : 1));
        }
    }

    void next() {
        const QChar c = s_.at(pos_);
        if (c.isSpace()) return take(Kind::Space, skipWhile(pos_, [](QChar x) { return x.isSpace(); }));
        if (c == u'-' && at(pos_ + 1) == u'-') {
            const qsizetype nl = s_.indexOf(u'\n', pos_);
            return take(Kind::Comment, nl < 0 ? s_.size() : nl);
        }
        if (c == u'/' && at(pos_ + 1) == u'*') {
            const qsizetype close = s_.indexOf(QStringLiteral("*/"), pos_ + 2);
            if (close < 0) throw DatabaseError(QStringLiteral("comment not terminated"));
            return take(Kind::Comment, close + 2);
        }
        if (c == u'\'') return take(Kind::Text, quotedEnd(c, "ORA-01756: quoted string not properly terminated"));
        if (c == u'"') return take(Kind::QuotedName, quotedEnd(c, "ORA-01740: missing double quote in identifier"));
        if (c == u':') return colon();
        if (c.isDigit() || (c == u'.' && at(pos_ + 1).isDigit())) return take(Kind::Number, numberEnd());
        if (isNameStart(c)) return take(Kind::Word, skipWhile(pos_, isNameChar));
        const QStringView pair = QStringView(s_).mid(pos_, 2);
        for (QStringView p : kPairs) {
            if (pair == p) return take(Kind::Symbol, pos_ + 2);
        }
        take(Kind::Symbol, pos_ + 1);
    }

    const QString& s_;
    qsizetype pos_ = 0;
    std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> tokenize(const QString& sql) { return Scanner(sql).run(); }

QString unquoteName(const QString& quoted) {
    QString inner = quoted.mid(1, quoted.size() - 2);
    inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return inner;
}

size_t dottedNameEnd(std::span<const Token> tokens, size_t start, bool quotedParts) {
    size_t end = start + 1;
    while (end + 1 < tokens.size() && tokens[end].isSymbol(u".") &&
           (tokens[end + 1].kind == Token::Kind::Word ||
            (quotedParts && tokens[end + 1].kind == Token::Kind::QuotedName))) {
        end += 2;
    }
    return end;
}

}  // namespace platform::db::dialect

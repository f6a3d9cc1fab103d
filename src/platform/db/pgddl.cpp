/*
 * Adapts Oracle DDL at token level, before the general translation, and writes CREATE SEQUENCE as
 * text. The first significant words choose the change: tables get their type words replaced in
 * place, indexes lose a schema prefix, and other tokens pass through.
 */
#include "platform/db/pgddl.h"

#include <QHash>
#include <algorithm>

namespace platform::db::dialect::pg {

using namespace Qt::StringLiterals;

namespace {

using TK = Token::Kind;

// Oracle's DATE carries a time of day to the second, hence timestamp(0) and not date.
const QHash<QString, QString> kTypes = {
    {u"VARCHAR2"_s, u"varchar"_s}, {u"NVARCHAR2"_s, u"varchar"_s}, {u"NUMBER"_s, u"numeric"_s},
    {u"DATE"_s, u"timestamp(0)"_s}, {u"CLOB"_s, u"text"_s},         {u"NCLOB"_s, u"text"_s},
    {u"LONG"_s, u"text"_s},         {u"BLOB"_s, u"bytea"_s},
};

std::vector<size_t> significant(const std::vector<Token>& tokens) {
    std::vector<size_t> out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].isTrivia()) out.push_back(i);
    }
    return out;
}

// The length semantics of VARCHAR2(n BYTE|CHAR) go; PostgreSQL counts characters.
void mapTypes(std::vector<Token>& tokens) {
    bool inLength = false;
    for (Token& t : tokens) {
        const auto type = t.kind == TK::Word ? kTypes.constFind(t.text.toUpper()) : kTypes.cend();
        if (type != kTypes.cend()) {
            t.text = *type;
            inLength = true;
        } else if (inLength && (t.isWord(u"BYTE") || t.isWord(u"CHAR"))) {
            // Blanked, not erased, so the loop over the tokens stays valid: VARCHAR2(20 BYTE)
            // becomes varchar(20 ).
            t = {TK::Space, QString()};
        } else if (t.isSymbol(u")") || t.isSymbol(u",")) {
            inLength = inLength && t.isSymbol(u",");
        }
    }
}

}  // namespace

std::vector<Token> ddlTokens(std::vector<Token> tokens) {
    const std::vector<size_t> sig = significant(tokens);
    auto word = [&](size_t s, QStringView w) { return s < sig.size() && tokens[sig[s]].isWord(w); };
    if ((word(0, u"CREATE") || word(0, u"ALTER")) && word(1, u"TABLE")) {
        mapTypes(tokens);
    } else if (word(0, u"CREATE") && (word(1, u"INDEX") || (word(1, u"UNIQUE") && word(2, u"INDEX")))) {
        // In CREATE UNIQUE INDEX app.ix the name starts at significant word 3; erasing two tokens
        // there, `app` and the point, leaves ix.
        const size_t name = sig[word(1, u"INDEX") ? 2 : 3];
        if (name + 2 < tokens.size() && tokens[name + 1].isSymbol(u".") && tokens[name + 2].kind == TK::Word)
            tokens.erase(tokens.begin() + qsizetype(name), tokens.begin() + qsizetype(name) + 2);
    }
    return tokens;
}

QString createSequenceSql(const QString& dotted, qint64 startWith) {
    // An ascending sequence has a default minimum of 1 and refuses a start below it: a start of -5
    // gives MINVALUE -5, a start of 100 keeps MINVALUE 1.
    return u"CREATE SEQUENCE "_s + dotted.toLower() + u" MINVALUE "_s + QString::number(std::min<qint64>(startWith, 1)) +
           u" START WITH "_s + QString::number(startWith);
}

}  // namespace platform::db::dialect::pg

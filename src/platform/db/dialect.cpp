/*
 * Sorts an Oracle statement by its first significant word and turns it into a Translation for a
 * target database. Queries, DML and most DDL go through rewrite as one text; blocks become a list
 * of steps, while SET ROLE, ALTER SESSION and CREATE SEQUENCE are read into fields of their own.
 * The parsers share a scheme: they index the significant tokens but cut spans from the full token
 * list. Whatever they cannot carry over ends in Target::refuse, which throws, so no half-filled
 * Translation reaches the caller. The embedded database's spellings and functions are gathered in
 * sqliteTarget.
 */
#include "platform/db/dialect.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <span>

#include "platform/db/errors.h"
#include "platform/db/scalarsubqueries.h"
#include "platform/db/sqlrewriter.h"
#include "platform/db/sqltarget.h"
#include "platform/db/sqltokenizer.h"

namespace platform::db::dialect {

using namespace Qt::StringLiterals;

namespace {

using TK = Token::Kind;
using Tokens = std::span<const Token>;

// Keys are upper case because the first word is upper-cased before the lookup. CREATE SEQUENCE and
// ALTER SESSION start out as Ddl here and get their own kind in translateTokens.
const QHash<QString, StatementKind> kKindByFirstWord = {
    {u"SELECT"_s, StatementKind::Select},       {u"WITH"_s, StatementKind::Select},
    {u"INSERT"_s, StatementKind::Dml},          {u"UPDATE"_s, StatementKind::Dml},
    {u"DELETE"_s, StatementKind::Dml},          {u"MERGE"_s, StatementKind::Dml},
    {u"CREATE"_s, StatementKind::Ddl},          {u"DROP"_s, StatementKind::Ddl},
    {u"ALTER"_s, StatementKind::Ddl},           {u"TRUNCATE"_s, StatementKind::Ddl},
    {u"COMMENT"_s, StatementKind::Ddl},         {u"GRANT"_s, StatementKind::Ddl},
    {u"REVOKE"_s, StatementKind::Ddl},          {u"COMMIT"_s, StatementKind::Transaction},
    {u"ROLLBACK"_s, StatementKind::Transaction}, {u"SAVEPOINT"_s, StatementKind::Transaction},
    {u"BEGIN"_s, StatementKind::Block},         {u"SET"_s, StatementKind::SetRole},
};

// Sql steps are rewritten whole; the other words are accepted only when they stand alone. Anything
// not listed falls to BlockTranslator::routine, which takes it as a call or an assignment, or
// refuses it.
const QHash<QString, BlockStep::Kind> kStepByWord = {
    {u"INSERT"_s, BlockStep::Kind::Sql},       {u"UPDATE"_s, BlockStep::Kind::Sql},
    {u"DELETE"_s, BlockStep::Kind::Sql},       {u"MERGE"_s, BlockStep::Kind::Sql},
    {u"COMMIT"_s, BlockStep::Kind::Commit},    {u"ROLLBACK"_s, BlockStep::Kind::Rollback},
    {u"NULL"_s, BlockStep::Kind::Null},
};

// Words that begin PL/SQL statements other than calls and assignments.
const QSet<QString> kPlsqlWords = {
    u"BEGIN"_s, u"CASE"_s,  u"CLOSE"_s,  u"CONTINUE"_s, u"DECLARE"_s, u"EXCEPTION"_s, u"EXECUTE"_s,
    u"EXIT"_s,  u"FETCH"_s, u"FOR"_s,    u"FORALL"_s,   u"GOTO"_s,    u"IF"_s,        u"LOOP"_s,
    u"OPEN"_s,  u"PRAGMA"_s, u"RAISE"_s, u"RETURN"_s,   u"SELECT"_s,  u"WHILE"_s,     u"WITH"_s,
};

// CREATE SEQUENCE options that change nothing for a sequence counting up by one.
const QSet<QString> kIgnoredSequenceOptions = {
    u"NOMINVALUE"_s, u"NOMAXVALUE"_s, u"NOCACHE"_s, u"CYCLE"_s,   u"NOCYCLE"_s,
    u"ORDER"_s,      u"NOORDER"_s,    u"MAXVALUE"_s, u"CACHE"_s,
};

// Positions of the tokens that are neither blanks nor comments.
std::vector<size_t> significant(Tokens tokens) {
    // The result holds indexes into the full list, so sig[n] is the n-th significant token and a
    // span cut between two of them keeps the blanks inside.
    std::vector<size_t> out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].isTrivia()) out.push_back(i);
    }
    return out;
}

// Only the view shrinks: the tokens stay the caller's, and blanks between the first and last
// significant token remain.
Tokens trimmed(Tokens tokens) {
    while (!tokens.empty() && tokens.front().isTrivia()) tokens = tokens.subspan(1);
    while (!tokens.empty() && tokens.back().isTrivia()) tokens = tokens.first(tokens.size() - 1);
    return tokens;
}

// Joins the tokens as they stand, blanks and comments included, so the span must end where the
// name does.
QString dottedName(Tokens tokens) {
    QString name;
    for (const Token& t : tokens) name += t.text;
    return name;
}

// A name written plainly or in double quotes, as the database takes it.
QString nameText(const Token& token) {
    return token.kind == TK::QuotedName ? unquoteName(token.text) : token.text;
}

// Splits BEGIN ... END into out.steps in source order. It holds references only, so the catalog,
// target and Translation must outlive it. Each SQL statement and expression is rewritten with the
// same out_.parameters.
class BlockTranslator {
public:
    BlockTranslator(const Catalog& catalog, const Target& target, Translation& out)
        : catalog_(catalog), target_(target), out_(out) {}

    void run(Tokens tokens) {
        const std::vector<size_t> sig = significant(tokens);
        // Needs at least one significant token, or the subtraction wraps around; translateTokens
        // has already thrown for a statement without one.
        size_t last = sig.size() - 1;
        // The final semicolon is optional. For a bare "BEGIN;" last drops to 0, which the next
        // check reports as a missing END.
        if (tokens[sig[last]].isSymbol(u";")) --last;
        if (last == 0 || !tokens[sig[last]].isWord(u"END"))
            throw DatabaseError(u"PLS-00103: the block does not end with END"_s);
        splitSteps(tokens.subspan(sig[0] + 1, sig[last] - sig[0] - 1));
    }

private:
    // Cuts at semicolons outside parentheses. Nested blocks need no tracking: in "IF x THEN a; END
    // IF;" the first piece begins with IF, which routine refuses.
    void splitSteps(Tokens body) {
        int depth = 0;
        size_t from = 0;
        for (size_t i = 0; i < body.size(); ++i) {
            const Token& t = body[i];
            depth += t.isSymbol(u"(") ? 1 : t.isSymbol(u")") ? -1 : 0;
            if (depth == 0 && t.isSymbol(u";")) {
                step(trimmed(body.subspan(from, i - from)));
                from = i + 1;
            }
        }
        // A last statement without a semicolon still counts, while mere blanks before END add no
        // step, so "BEGIN END;" gives an empty list.
        if (const Tokens rest = trimmed(body.subspan(from)); !rest.empty()) step(rest);
    }

    void step(Tokens tokens) {
        // Reached by two semicolons in a row. The refusal throws, which keeps front() below from
        // being called on an empty span.
        if (tokens.empty()) target_.refuse(u"an empty statement in a PL/SQL block"_s);
        const Token& head = tokens.front();
        const auto kind = kStepByWord.find(head.text.toUpper());
        if (head.kind == TK::Word && kind != kStepByWord.end()) {
            if (kind.value() == BlockStep::Kind::Sql) {
                out_.steps.push_back({kind.value(), {}, rewrite(tokens, catalog_, out_.parameters, target_)});
            } else if (tokens.size() == 1) {
                out_.steps.push_back({kind.value(), {}, {}});
            } else {
                // "ROLLBACK TO sp" lands here: keeping only its first word would make it a
                // rollback of the whole transaction.
                target_.refuse(head.text.toUpper() + u" with options in a PL/SQL block"_s);
            }
            return;
        }
        routine(tokens);
    }

    // `pkg.proc;`, `pkg.proc(args);` or `pkg.var := expr;`
    void routine(Tokens tokens) {
        const Token& head = tokens.front();
        const size_t nameEnd = dottedNameEnd(tokens, 0, false);
        const Tokens rest = trimmed(tokens.subspan(nameEnd));
        const bool assign = !rest.empty() && rest.front().isSymbol(u":=");
        // The parenthesis must close at the very end, so "p(a) + 1" is no call. A name with
        // nothing after it is a call without arguments.
        const bool call = rest.empty() || (rest.front().isSymbol(u"(") && closesAtEnd(rest));
        // The keyword test is needed because "IF (x)" has the shape of a call to a routine named
        // IF.
        if (head.kind != TK::Word || kPlsqlWords.contains(head.text.toUpper()) || !(assign || call))
            target_.refuse(head.text.toUpper() + u" in a PL/SQL block"_s);
        const QString target = dottedName(tokens.first(nameEnd));
        if (assign) {
            out_.steps.push_back(target_.assign(target, expression(rest.subspan(1))));
            return;
        }
        // Both lookups are optional. Without isProcedure any name passes; with it, a name it does
        // not know passes only if isFunction is set and knows it.
        if (catalog_.isProcedure && !catalog_.isProcedure(target) &&
            !(catalog_.isFunction && catalog_.isFunction(target))) {
            throw DatabaseError(u"PLS-00201: identifier '"_s + target.toUpper() +
                                u"' must be declared"_s);
        }
        // Drops the outer parentheses, which closesAtEnd has matched, so there are at least two
        // tokens. "p()" leaves an empty span and thus an empty expression.
        const Tokens args = rest.empty() ? rest : rest.subspan(1, rest.size() - 2);
        // Looks at all depths, so an arrow inside a nested call, as in "p(f(x => 1))", is refused
        // as well.
        if (std::any_of(args.begin(), args.end(), [](const Token& t) { return t.isSymbol(u"=>"); }))
            target_.refuse(u"named arguments in a PL/SQL block"_s);
        out_.steps.push_back(target_.call(target, expression(args)));
    }

    // Whether the parenthesis that opens `tokens` is matched by its last token.
    static bool closesAtEnd(Tokens tokens) {
        // For "(a) + (b)" the depth is back at 0 after the first ")", before the last token, so
        // the answer is false. A parenthesis left open never gets back to 0 and is false too.
        int depth = 0;
        for (size_t i = 0; i < tokens.size(); ++i) {
            depth += tokens[i].isSymbol(u"(") ? 1 : tokens[i].isSymbol(u")") ? -1 : 0;
            if (depth == 0) return i + 1 == tokens.size();
        }
        return false;
    }

    // Empty input gives an empty string without calling rewrite; routineStep relies on that to
    // tell a call without arguments.
    QString expression(Tokens expr) {
        expr = trimmed(expr);
        return expr.empty() ? QString() : rewrite(expr, catalog_, out_.parameters, target_);
    }

    const Catalog& catalog_;
    const Target& target_;
    Translation& out_;
};

void translateSetRole(Tokens tokens, const Target& target, Translation& out) {
    const std::vector<size_t> sig = significant(tokens);
    // SET ROLE role IDENTIFIED BY password; the password is never echoed in an error.
    if (sig.size() < 6 || !tokens[sig[1]].isWord(u"ROLE") || !tokens[sig[3]].isWord(u"IDENTIFIED") ||
        !tokens[sig[4]].isWord(u"BY") || tokens[sig[2]].kind == TK::Symbol)
        target.refuse(u"this form of SET"_s);
    // An unquoted password may come as several tokens, so it is taken as the span from sig[5] up
    // to the closing semicolon or the end and joined again below.
    size_t end = tokens.size();
    if (tokens[sig.back()].isSymbol(u";")) end = sig.back();
    const Tokens password = trimmed(tokens.subspan(sig[5], end - sig[5]));
    out.role = nameText(tokens[sig[2]]);
    out.password = password.size() == 1 ? nameText(password.front()) : dottedName(password);
}

// ALTER SESSION SET option = value (the value a word or a text literal).
void translateAlterSession(Tokens tokens, const Target& target, Translation& out) {
    const std::vector<size_t> sig = significant(tokens);
    size_t end = sig.size();
    if (end > 0 && tokens[sig[end - 1]].isSymbol(u";")) --end;
    // Exactly ALTER, SESSION, SET, option, = and value, so several options in one statement are
    // refused. The count is tested first because the indexes after it depend on it.
    if (end != 6 || !tokens[sig[2]].isWord(u"SET") || tokens[sig[3]].kind != TK::Word ||
        !tokens[sig[4]].isSymbol(u"="))
        target.refuse(u"this form of ALTER SESSION"_s);
    const Token& value = tokens[sig[5]];
    out.kind = StatementKind::AlterSession;
    out.option = tokens[sig[3]].text.toUpper();
    // A literal loses its quotes and the value is upper-cased: 'dd.mm.yyyy' arrives as DD.MM.YYYY.
    out.value = (value.kind == TK::Text ? value.text.mid(1, value.text.size() - 2) : value.text).toUpper();
}

// Reads an optional sign and an integer at position s of sig, and leaves s just past them. The
// sign is a token of its own, so "-" and "5" are joined before parsing. A missing number, a
// fraction or a value beyond 64 bits leaves ok false and is refused.
qint64 sequenceNumber(Tokens tokens, const std::vector<size_t>& sig, size_t& s, const Target& target) {
    QString text;
    if (s < sig.size() && (tokens[sig[s]].isSymbol(u"-") || tokens[sig[s]].isSymbol(u"+")))
        text = tokens[sig[s++]].text;
    bool ok = false;
    const qint64 value = s < sig.size() ? (text + tokens[sig[s]].text).toLongLong(&ok) : 0;
    if (!ok) target.refuse(u"a CREATE SEQUENCE option without an integer"_s);
    ++s;
    return value;
}

void translateCreateSequence(Tokens tokens, const Target& target, Translation& out) {
    const std::vector<size_t> sig = significant(tokens);
    if (sig.size() < 3 || tokens[sig[2]].kind != TK::Word) target.refuse(u"CREATE SEQUENCE without a name"_s);
    const size_t nameEnd = dottedNameEnd(tokens, sig[2], false);
    out.sequence = dottedName(tokens.subspan(sig[2], nameEnd - sig[2]));
    // nameEnd counts all tokens but s only significant ones, so s is moved up to match: with
    // app.seq as three tokens it goes from 3 to 5, the first option.
    size_t s = 3;
    while (s < sig.size() && sig[s] < nameEnd) ++s;
    // Lets START WITH win over MINVALUE in either order: "START WITH 10 MINVALUE 5" and "MINVALUE
    // 5 START WITH 10" both start at 10.
    bool started = false;
    while (s < sig.size()) {
        const Token& t = tokens[sig[s++]];
        const QString word = t.text.toUpper();
        // START must be followed by WITH and INCREMENT by BY. Without the partner the word matches
        // no branch below and is refused as an unknown option.
        const bool pair = s < sig.size() && tokens[sig[s]].isWord(word == u"START" ? u"WITH" : u"BY");
        if ((word == u"START" || word == u"INCREMENT") && pair) {
            ++s;
            const qint64 value = sequenceNumber(tokens, sig, s, target);
            if (word == u"START") {
                out.startWith = value;
                started = true;
            } else if (value != 1) {
                target.refuse(u"a sequence with INCREMENT BY other than 1"_s);
            }
        } else if (word == u"MINVALUE") {
            const qint64 value = sequenceNumber(tokens, sig, s, target);
            if (!started) out.startWith = value;  // Oracle starts an ascending sequence there
        } else if (kIgnoredSequenceOptions.contains(word)) {
            // Takes the number along when there is one, as in CACHE 20; NOCACHE has none. A signed
            // number is not skipped: its sign is refused on the next turn.
            if (s < sig.size() && tokens[sig[s]].kind == TK::Number) ++s;
        } else if (!t.isSymbol(u";")) {
            target.refuse(u"the CREATE SEQUENCE option "_s + word);
        }
    }
}

// The connection runs a call or assignment itself, from "SELECT <expression>".
BlockStep routineStep(BlockStep::Kind kind, const QString& name, const QString& expression) {
    // The arguments "a, b" become "SELECT a, b", one column for each. An empty expression stays
    // empty, since a bare SELECT would be no statement.
    return {kind, name, expression.isEmpty() ? expression : u"SELECT "_s + expression};
}

}  // namespace

// Always throws; callers go on without a return and count on the condition they tested no longer
// holding after it. The message reads "Unsupported", then the target's where, then what.
void Target::refuse(const QString& what) const {
    throw DatabaseError(u"Unsupported "_s + where + u": "_s + what);
}

const Target& sqliteTarget() {
    // Built once, on the first call, and valid until the program ends, so references to it may be
    // kept. Designated initializers must follow the order in which Target declares its members.
    static const Target target{
        .where = u"in the embedded database"_s,
        .parameterMark = u'?',
        // The bound time carries the date mark, so that SYSDATE reads as a date.
        .sysdate = u"oracle_date(%1)"_s,
        .nextval = u"oracle_nextval('"_s,
        .countsNextvals = true,
        .currval = {},
        .flattensSchemas = true,
        .lowersQuotedNames = false,
        .routineName = engineName,
        .concatOpen = u"oracle_concat("_s,
        .concatClose = u")"_s,
        .numberTextOpen = {},
        .numberTextClose = {},
        .dateFormat = {},
        .divide = u"* 1.0 /"_s,
        .divisorOpen = u"oracle_divisor("_s,
        .divisorClose = u")"_s,
        .convertsComparisons = true,
        .numberComparison = u"oracle_compare_number("_s,
        .typesSelectList = true,
        .marksDates = true,
        .dateDifferenceOpen = {},
        .dateDifferenceClose = {},
        .daysOpen = {},
        .daysClose = {},
        .numberOpen = {},
        .numberClose = {},
        .numbersTextColumns = false,
        .innerJoin = {},
        .emptyTextFunctions = {},
        .forms = checkScalarSubqueries,
        .finish = {},
        .call = [](const QString& routine, const QString& args) { return routineStep(BlockStep::Kind::Call, routine, args); },
        .assign = [](const QString& variable, const QString& value) {
            return routineStep(BlockStep::Kind::Assign, variable, value);
        },
        // SQLite computes in binary floating point; Oracle's NUMBER is decimal.
        .operatorFunctions = {{u"+"_s, u"oracle_add"_s}, {u"-"_s, u"oracle_sub"_s},
                              {u"*"_s, u"oracle_mul"_s}, {u"/"_s, u"oracle_div"_s}},
        .aggregateFunctions = {{u"sum"_s, u"oracle_sum"_s}, {u"avg"_s, u"oracle_avg"_s}},
        .quotesLongIntegers = true,
        .roundsStoredNumbers = true,
    };
    return target;
}

// Turns "PKG.Proc" into "pkg__proc", so one routine gets one name however the statement spells its
// case.
QString engineName(const QString& dotted) {
    return dotted.toLower().replace(u'.', u"__"_s);
}

// The tokens are a temporary that is gone after this call, so a Translation must hold copies of
// text, not spans or references into them.
Translation translate(const QString& oracleSql, const Catalog& catalog) {
    return translateTokens(tokenize(oracleSql), catalog, sqliteTarget());
}

Translation translateTokens(Tokens tokens, const Catalog& catalog, const Target& target) {
    Translation out;
    for (const Token& t : tokens) {
        // Done before the statement is sorted, so quoted names are gathered for all kinds of
        // statement, blocks included.
        if (t.kind == TK::QuotedName) out.quotedIdentifiers.insert(unquoteName(t.text));
    }
    const std::vector<size_t> sig = significant(tokens);
    if (sig.empty()) throw DatabaseError(u"ORA-00900: invalid SQL statement"_s);
    const Token& head = tokens[sig[0]];
    // Only plain words are upper-cased. Other tokens keep their text, which lets the parenthesis
    // test below see "(".
    const QString first = head.kind == TK::Word ? head.text.toUpper() : head.text;
    // Tested ahead of the table, which has no DECLARE, so that the error names the construct
    // instead of calling the statement invalid.
    if (first == u"DECLARE") target.refuse(u"PL/SQL blocks with DECLARE"_s);
    // A query may open with a parenthesis, as in "(SELECT ...) UNION ...".
    if (first == u"(") {
        out.kind = StatementKind::Select;
    } else {
        const auto kind = kKindByFirstWord.find(first);
        if (head.kind != TK::Word || kind == kKindByFirstWord.end())
            throw DatabaseError(u"ORA-00900: invalid SQL statement"_s);
        out.kind = kind.value();
    }
    switch (out.kind) {
    case StatementKind::Block: BlockTranslator(catalog, target, out).run(tokens); break;
    case StatementKind::SetRole: translateSetRole(tokens, target, out); break;
    default:
        // These two forms leave out.sql empty; their result is in the sequence or option fields.
        // The kind is set here for a sequence, while translateAlterSession sets its own.
        if (first == u"CREATE" && sig.size() > 1 && tokens[sig[1]].isWord(u"SEQUENCE")) {
            out.kind = StatementKind::CreateSequence;
            translateCreateSequence(tokens, target, out);
        } else if (first == u"ALTER" && sig.size() > 1 && tokens[sig[1]].isWord(u"SESSION")) {
            translateAlterSession(tokens, target, out);
        } else {
            // Column types are collected only for queries, WITH and parenthesised ones included,
            // and only if the target asks for them; otherwise rewrite gets a null pointer.
            const bool typed = out.kind == StatementKind::Select && target.typesSelectList;
            out.sql = rewrite(tokens, catalog, out.parameters, target, typed ? &out.columnTypes : nullptr);
        }
    }
    return out;
}

}  // namespace platform::db::dialect

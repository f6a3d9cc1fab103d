#include "platform/db/pgforms.h"

#include <QRegularExpression>
#include <algorithm>
#include <QHash>
#include <QSet>

#include "platform/db/oracledate.h"
#include "platform/db/sqltarget.h"

namespace platform::db::dialect::pg {

using namespace Qt::StringLiterals;

namespace {

using Nodes = std::vector<Node>;

Node blank() { return {NK::Trivia, u" "_s, {}, {}}; }
Node keyword(const QString& text) { return {NK::Keyword, text, {}, {}}; }
Node operand(const QString& text) { return {NK::Operand, text, {}, {}}; }
Node comma() { return {NK::Symbol, u","_s, {}, {}}; }
Node group(Nodes children) { return {NK::Group, u"("_s, u")"_s, std::move(children)}; }

// Words after which a FROM list has ended.
const QSet<QString> kFromEnds = {
    u"WHERE"_s, u"GROUP"_s,  u"ORDER"_s,  u"HAVING"_s, u"CONNECT"_s, u"START"_s,     u"UNION"_s,
    u"EXCEPT"_s, u"INTERSECT"_s, u"LIMIT"_s, u"FETCH"_s, u"OFFSET"_s, u"FOR"_s, u"RETURNING"_s,
};

// The arguments of a call, split at its own commas, blanks around each dropped.
std::vector<Nodes> arguments(const Node& call) {
    std::vector<Nodes> out(1);
    for (const Node& n : call.children) {
        if (n.isSymbol(u",")) out.emplace_back();
        else out.back().push_back(n);
    }
    for (Nodes& arg : out) {
        while (!arg.empty() && arg.front().is(NK::Trivia)) arg.erase(arg.begin());
        while (!arg.empty() && arg.back().is(NK::Trivia)) arg.pop_back();
    }
    return out;
}

void append(Nodes& to, const Nodes& nodes) { to.insert(to.end(), nodes.begin(), nodes.end()); }

// The text inside a lone text literal; none for anything else.
std::optional<QString> literal(const Nodes& arg) {
    if (arg.size() != 1 || !arg[0].is(NK::Operand) || !arg[0].text.startsWith(u'\'')) return std::nullopt;
    return arg[0].text.mid(1, arg[0].text.size() - 2).replace(u"''"_s, u"'"_s);
}

QString quoted(const QString& text) { return u'\'' + QString(text).replace(u'\'', u"''"_s) + u'\''; }

// DECODE(x, a1, r1, ..., d): Oracle matches Null with Null.
void rewriteDecode(Node& name, Node& call) {
    const std::vector<Nodes> args = arguments(call);
    if (args.size() < 3) return;
    Nodes cases;
    for (size_t i = 1; i + 1 < args.size(); i += 2) {
        append(cases, {blank(), keyword(u"WHEN"_s), blank()});
        append(cases, args[0]);
        append(cases, {blank(), keyword(u"IS NOT DISTINCT FROM"_s), blank()});
        append(cases, args[i]);
        append(cases, {blank(), keyword(u"THEN"_s), blank()});
        append(cases, args[i + 1]);
    }
    if (args.size() % 2 == 0) {
        append(cases, {blank(), keyword(u"ELSE"_s), blank()});
        append(cases, args.back());
    }
    cases.push_back(blank());
    name = {NK::Case, u"CASE"_s, u"END"_s, std::move(cases)};
    call = {NK::Trivia, QString(), {}, {}};
}

// TO_CHAR(n, format, 'NLS_NUMERIC_CHARACTERS=''dg''') writes the format's D and G as
// PostgreSQL's fixed '.' and ',' and swaps in the separators asked for.
void rewriteToChar(Node& name, Node& call, const Target& target) {
    const std::vector<Nodes> args = arguments(call);
    if (args.size() != 3) return;
    static const QRegularExpression kNls(u"^\\s*NLS_NUMERIC_CHARACTERS\\s*=\\s*'(.)(.)'\\s*$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    const std::optional<QString> nls = literal(args[2]);
    const QRegularExpressionMatch match = nls ? kNls.match(*nls) : QRegularExpressionMatch();
    const std::optional<QString> format = literal(args[1]);
    if (!match.hasMatch() || !format)
        target.refuse(u"TO_CHAR with NLS parameters other than a literal NLS_NUMERIC_CHARACTERS and format"_s);
    QString fixed;
    bool separators = false, marks = false, inQuotes = false;
    for (const QChar c : *format) {
        inQuotes = inQuotes != (c == u'"');
        const QChar upper = c.toUpper();
        separators = separators || (!inQuotes && (upper == u'D' || upper == u'G'));
        marks = marks || (!inQuotes && (c == u'.' || c == u','));
        fixed += inQuotes ? c : upper == u'D' ? u'.' : upper == u'G' ? u',' : c;
    }
    if (separators && marks) target.refuse(u"TO_CHAR with both D or G and a period or comma in the format"_s);
    Nodes toChar = args[0];
    append(toChar, {comma(), blank(), operand(quoted(separators ? fixed : *format))});
    if (!separators) {
        call.children = std::move(toChar);
        return;
    }
    name.text = u"translate"_s;
    call.children = {operand(u"to_char"_s), group(std::move(toChar)), comma(), blank(), operand(u"'.,'"_s),
                     comma(), blank(), operand(quoted(match.captured(1) + match.captured(2)))};
}

// Oracle's REPLACE and REGEXP_REPLACE may leave out the replacement: what is found goes.
// REPLACE also removes it for a Null replacement and gives the text back for a Null
// search, where the server's gives Null.
void rewriteReplace(Node& call, bool regexp) {
    std::vector<Nodes> args = arguments(call);
    if (args.size() == 2) args.push_back({operand(u"''"_s)});
    if (args.size() != 3) return;
    Nodes children = args[0];
    for (size_t i = 1; i < args.size(); ++i) {
        append(children, {comma(), blank()});
        if (regexp) {
            append(children, args[i]);
            continue;
        }
        Nodes orEmpty = args[i];
        append(orEmpty, {comma(), blank(), operand(u"''"_s)});
        append(children, {operand(u"COALESCE"_s), group(std::move(orEmpty))});
    }
    call.children = std::move(children);
}

// The pieces of a literal date model in the second of two arguments (none otherwise).
std::vector<oracle::NamePiece> modelPieces(const std::vector<Nodes>& args) {
    const std::optional<QString> model = args.size() == 2 ? literal(args[1]) : std::nullopt;
    return model ? oracle::namePieces(*model) : std::vector<oracle::NamePiece>{};
}

// The server writes month and day names in English, and its FM acts on the next element
// only, where Oracle's holds until the next FM: TO_CHAR(d, model) with names or FM becomes a
// concatenation of TO_CHAR of the text between the names and each name picked from the
// names of every date language by the session's (prelabel.date_language: 1 Portuguese,
// 2 Spanish, 3 English) and the date's month or weekday.
void rewriteDateNames(Node& name, Node& call) {
    const std::vector<Nodes> args = arguments(call);
    const std::vector<oracle::NamePiece> pieces = modelPieces(args);
    if (pieces.empty()) return;
    Nodes parts;
    for (const oracle::NamePiece& piece : pieces) {
        if (!parts.empty()) append(parts, {comma(), blank()});
        if (piece.kind == oracle::NamePiece::Kind::Text) {
            Nodes toChar = args[0];
            append(toChar, {comma(), blank(), operand(quoted(piece.text))});
            append(parts, {operand(u"to_char"_s), group(std::move(toChar))});
            continue;
        }
        QStringList names;
        for (const auto language : {oracle::DateLanguage::Portuguese, oracle::DateLanguage::Spanish, oracle::DateLanguage::English}) {
            for (const QString& n : oracle::writtenNames(piece, language)) names << quoted(n);
        }
        const bool month = piece.kind == oracle::NamePiece::Kind::Month || piece.kind == oracle::NamePiece::Kind::MonthAbbreviation;
        Nodes timestamp = {group(args[0])};
        timestamp.push_back(operand(u"::timestamp"_s));
        Nodes index = {operand(u"(current_setting('prelabel.date_language')::int - 1) * "_s + QString::number(names.size() / 3) +
                               (month ? u" + extract(month from "_s : u" + 1 + extract(dow from "_s))};
        append(index, timestamp);
        index.push_back(operand(u")::int"_s));
        append(parts, {operand(u"(ARRAY["_s + names.join(u", "_s) + u"])"_s), {NK::Group, u"["_s, u"]"_s, std::move(index)}});
    }
    name.text = u"concat"_s;
    call.children = std::move(parts);
}

// The server reads month and day names in English only: TO_DATE(text, model) with names
// reads the text with the names of the session's date language made English (a Spanish
// MAR is read as the month where the model names months).
void rewriteDateNameInput(Node& call) {
    using Kind = oracle::NamePiece::Kind;
    std::vector<Nodes> args = arguments(call);
    const std::vector<oracle::NamePiece> pieces = modelPieces(args);
    if (pieces.empty()) return;
    QSet<Kind> kinds;
    for (const oracle::NamePiece& piece : pieces) {
        if (piece.kind == Kind::Month || piece.kind == Kind::MonthAbbreviation) kinds << Kind::Month << Kind::MonthAbbreviation;
        if (piece.kind == Kind::Day || piece.kind == Kind::DayAbbreviation) kinds << Kind::Day << Kind::DayAbbreviation;
    }
    if (kinds.isEmpty()) return;
    const auto names = [](Kind kind, oracle::DateLanguage language) {
        return oracle::writtenNames({kind, u"MONTH"_s, true}, language);
    };
    const auto inEnglish = [&](oracle::DateLanguage language) {
        Nodes text = args[0];
        // Whole names before abbreviations.
        for (const Kind kind : {Kind::Month, Kind::Day, Kind::MonthAbbreviation, Kind::DayAbbreviation}) {
            if (!kinds.contains(kind)) continue;
            const QStringList local = names(kind, language), english = names(kind, oracle::DateLanguage::English);
            for (qsizetype i = 0; i < local.size(); ++i) {
                if (local[i] == english[i]) continue;
                append(text, {comma(), blank(), operand(quoted(u"\\m"_s + local[i] + u"\\M"_s)), comma(), blank(),
                              operand(quoted(english[i])), comma(), blank(), operand(u"'gi'"_s)});
                text = {operand(u"pg_catalog.regexp_replace"_s), group(std::move(text))};
            }
        }
        return text;
    };
    Nodes cases = {blank(), operand(u"current_setting('prelabel.date_language')"_s)};
    for (const auto& [number, language] : {std::pair{u"'1'"_s, oracle::DateLanguage::Portuguese},
                                           std::pair{u"'2'"_s, oracle::DateLanguage::Spanish}}) {
        append(cases, {blank(), keyword(u"WHEN"_s), blank(), operand(number), blank(), keyword(u"THEN"_s), blank()});
        append(cases, inEnglish(language));
    }
    append(cases, {blank(), keyword(u"ELSE"_s), blank()});
    append(cases, args[0]);
    cases.push_back(blank());
    Nodes children = {{NK::Case, u"CASE"_s, u"END"_s, std::move(cases)}, comma(), blank()};
    append(children, args[1]);
    call.children = std::move(children);
}

// The server's GREATEST and LEAST skip Nulls; Oracle's give Null for any.
void rewriteExtreme(Node& name, Node& call) {
    Nodes cases = {blank(), keyword(u"WHEN"_s), blank()};
    const std::vector<Nodes> args = arguments(call);
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) append(cases, {blank(), keyword(u"OR"_s), blank()});
        // A lone parameter stays bare: its place beside IS NULL tells its type.
        cases.push_back(args[i].size() == 1 ? args[i][0] : group(args[i]));
        append(cases, {blank(), keyword(u"IS NULL"_s)});
    }
    append(cases, {blank(), keyword(u"THEN NULL ELSE"_s), blank(), operand(name.text), group(call.children), blank()});
    name = {NK::Case, u"CASE"_s, u"END"_s, std::move(cases)};
    call = {NK::Trivia, QString(), {}, {}};
}

// How a literal date model reads RR or RRRR: the server knows neither.
enum class RoundYears { None, UpToFour, Two };

// Whether a literal date model has RR or RRRR outside its quoted text, written instead
// with `twoDigits` for RR and `fourDigits` for RRRR. Reading, RR takes what YYYY reads
// (up to four digits) unless an element follows it at once, where it takes two.
RoundYears roundYears(Nodes& model, const QString& twoDigits, const QString& fourDigits) {
    const std::optional<QString> text = literal(model);
    if (!text) return RoundYears::None;
    QString out;
    bool inQuotes = false;
    RoundYears found = RoundYears::None;
    for (qsizetype i = 0; i < text->size(); ++i) {
        const QChar c = text->at(i);
        inQuotes = inQuotes != (c == u'"');
        const auto r = [&](qsizetype k) { return k < text->size() && text->at(k).toUpper() == u'R'; };
        if (inQuotes || !r(i) || !r(i + 1)) {
            out += c;
            continue;
        }
        const bool four = r(i + 2) && r(i + 3);
        const qsizetype next = i + (four ? 4 : 2);
        const bool joined = !four && next < text->size() && text->at(next).isLetterOrNumber();
        if (found != RoundYears::Two) found = joined ? RoundYears::Two : RoundYears::UpToFour;
        const QString written = four ? fourDigits : joined ? u"YY"_s : twoDigits;
        out += c.isLower() ? written.toLower() : written;
        i = next - 1;
    }
    if (found != RoundYears::None) model = {operand(quoted(out))};
    return found;
}

void rewriteRoundYearOutput(Node& call) {
    std::vector<Nodes> args = arguments(call);
    if (args.size() != 2 || roundYears(args[1], u"YY"_s, u"YYYY"_s) == RoundYears::None) return;
    Nodes children = args[0];
    append(children, {comma(), blank()});
    append(children, args[1]);
    call.children = std::move(children);
}

// TO_DATE with RR or RRRR reads the year with YYYY (or YY, nearest 2020); a year of two
// digits r then moves to Oracle's century: this one, the next when r < 50 and this
// year's last two digits are 50 or more, the last when r >= 50 and they are below 50.
// The server reads a year 00 as 1 BC (extract gives -1), the year 0 of the count.
void rewriteRoundYearInput(Node& name, Node& call) {
    std::vector<Nodes> args = arguments(call);
    if (args.size() != 2) return;
    const RoundYears read = roundYears(args[1], u"YYYY"_s, u"YYYY"_s);
    if (read == RoundYears::None) return;
    const bool two = read == RoundYears::Two;
    const QString digits = two ? u"y % 100"_s : u"greatest(y, 0)"_s;
    const QString base = two ? u"y - y % 100"_s : u"0"_s;
    const QString applies = two ? u"true"_s : u"y < 100"_s;
    Nodes children = {operand(
        u"SELECT (d + make_interval(years => CASE WHEN %1 THEN c - c % 100 - (%2) + CASE WHEN r < 50 AND c % 100 >= 50 "
        "THEN 100 WHEN r >= 50 AND c % 100 < 50 THEN -100 ELSE 0 END ELSE 0 END))::oracle.date FROM (SELECT d, y, %3 "
        "AS r, extract(year from current_date)::int AS c FROM (SELECT d, extract(year from d)::int AS y FROM (SELECT "_s
            .arg(applies, base, digits))};
    Nodes toDate = args[0];
    append(toDate, {comma(), blank()});
    append(toDate, args[1]);
    append(children, {operand(name.text), group(std::move(toDate)), operand(u" AS d) read_date) read_year) round_year"_s)});
    name = group(std::move(children));
    call = {NK::Trivia, QString(), {}, {}};
}

// orafce reads English day names only: NEXT_DAY(d, name) counts the days to the weekday
// that the name gives in any date language, whole or abbreviated.
void rewriteNextDay(Node& name, Node& call) {
    const std::vector<Nodes> args = arguments(call);
    if (args.size() != 2) return;
    using Kind = oracle::NamePiece::Kind;
    QStringList names;
    for (const auto language : {oracle::DateLanguage::Portuguese, oracle::DateLanguage::Spanish, oracle::DateLanguage::English}) {
        for (const Kind kind : {Kind::Day, Kind::DayAbbreviation}) {
            for (const QString& n : oracle::writtenNames({kind, u"DAY"_s, true}, language)) names << quoted(n);
        }
    }
    Nodes days = {operand(u"array_position(ARRAY["_s + names.join(u", "_s) + u"]::text[], upper(trim("_s)};
    append(days, args[1]);
    days.push_back(operand(u"::text))) - 1) % 7 - extract(dow from "_s));
    days.push_back(group(args[0]));
    days.push_back(operand(u"::timestamp)::int + 6) % 7 + 1) * interval '1 day')"_s));
    Nodes sum = {group(args[0]), blank(), operand(u"+ (((("_s)};
    append(sum, days);
    name = group(std::move(sum));
    call = {NK::Trivia, QString(), {}, {}};
}

// orafce's ROUND and TRUNC of a double come first for an integer literal (bigint): one
// of more digits than a double carries is read as numeric.
void exactWholeArgument(Node& call) {
    std::vector<Nodes> args = arguments(call);
    const Nodes& first = args.front();
    if (first.size() != 1 || !first[0].is(NK::Operand) || first[0].text.size() <= 15 ||
        !std::all_of(first[0].text.begin(), first[0].text.end(), [](QChar c) { return c.isDigit(); }))
        return;
    Nodes children = {operand(first[0].text + u"::numeric"_s)};
    for (size_t i = 1; i < args.size(); ++i) {
        append(children, {comma(), blank()});
        append(children, args[i]);
    }
    call.children = std::move(children);
}

bool isSubquery(const Node& n) {
    if (!n.is(NK::Group)) return false;
    for (const Node& c : n.children) {
        if (!c.is(NK::Trivia)) return c.isWord(u"SELECT") || c.isWord(u"WITH");
    }
    return false;
}

// PostgreSQL wants an alias for every subquery in FROM.
void aliasSubqueries(Nodes& seq) {
    const std::vector<size_t> sig = significantNodes(seq);
    std::vector<size_t> unaliased;
    bool inFrom = false;
    for (size_t s = 0; s < sig.size(); ++s) {
        const Node& n = seq[sig[s]];
        if (n.isWord(u"FROM") && n.is(NK::Keyword)) inFrom = true;
        if (n.is(NK::Keyword) && kFromEnds.contains(n.text.toUpper())) inFrom = false;
        if (!inFrom || s == 0 || !isSubquery(n)) continue;
        const Node& before = seq[sig[s - 1]];
        if (!before.isWord(u"FROM") && !before.isWord(u"JOIN") && !before.isSymbol(u",")) continue;
        const Node* after = s + 1 < sig.size() ? &seq[sig[s + 1]] : nullptr;
        if (!after || !(after->is(NK::Operand) || after->isWord(u"AS"))) unaliased.push_back(sig[s]);
    }
    for (size_t k = unaliased.size(); k-- > 0;) {
        const Nodes alias = {blank(), operand(u"subquery"_s + QString::number(k + 1))};
        seq.insert(seq.begin() + qsizetype(unaliased[k]) + 1, alias.begin(), alias.end());
    }
}

bool isParameter(const Node& n) { return n.is(NK::Operand) && n.text.startsWith(u'$'); }

// Each parameter occurrence in `seq` and below: where its place tells its type, and where not.
void findParameters(Nodes& seq, std::vector<Node*>& told, std::vector<Node*>& loose) {
    const std::vector<size_t> sig = significantNodes(seq);
    for (size_t s = 0; s < sig.size(); ++s) {
        Node& n = seq[sig[s]];
        if (n.is(NK::Group) || n.is(NK::Case)) findParameters(n.children, told, loose);
        if (!isParameter(n)) continue;
        const bool concatenated = (s > 0 && seq[sig[s - 1]].isSymbol(u"||")) ||
                                  (s + 1 < sig.size() && seq[sig[s + 1]].isSymbol(u"||"));
        const auto word = [&](size_t k, QStringView w) { return k < sig.size() && seq[sig[k]].isWord(w); };
        const bool nullTest = word(s + 1, u"IS") && (word(s + 2, u"NULL") || (word(s + 2, u"NOT") && word(s + 3, u"NULL")));
        (concatenated || nullTest ? loose : told).push_back(&n);
    }
}

// A further parameter number reading the same value as `n`.
QString ownNumber(const Node& n, QStringList& parameters) {
    parameters.append(parameters.at(n.text.mid(1).toInt() - 1));
    return u'$' + QString::number(parameters.size());
}

}  // namespace

void typeLooseParameters(Nodes& tree, QStringList& parameters) {
    std::vector<Node*> told, loose;
    findParameters(tree, told, loose);
    QSet<QString> typed;
    for (const Node* n : told) typed.insert(n->text);
    QHash<QString, QString> ownNumbers;
    for (Node* n : loose) {
        if (typed.contains(n->text)) {
            auto own = ownNumbers.find(n->text);
            if (own == ownNumbers.end()) own = ownNumbers.insert(n->text, ownNumber(*n, parameters));
            n->text = *own;
        }
        n->text += u"::text"_s;
    }
    // Oracle converts a text value at each place by that place's type: a value compared
    // with a number column and with a text column is a number in one and a text in the
    // other, where the server would give the parameter the first place's type only.
    QSet<QString> seen;
    for (Node* n : told) {
        if (!seen.contains(n->text)) {
            seen.insert(n->text);
            continue;
        }
        n->text = ownNumber(*n, parameters);
    }
}

void rewriteForms(Nodes& seq, const Target& target) {
    const std::vector<size_t> sig = significantNodes(seq);
    for (size_t s = 0; s + 1 < sig.size(); ++s) {
        Node& name = seq[sig[s]];
        Node& call = seq[sig[s + 1]];
        if (!name.is(NK::Operand) || !call.is(NK::Group)) continue;
        if (name.isWord(u"NVL")) name.text = u"COALESCE"_s;
        else if (name.isWord(u"DECODE")) rewriteDecode(name, call);
        else if (name.isWord(u"TO_CHAR") && arguments(call).size() == 2) {
            rewriteRoundYearOutput(call);
            rewriteDateNames(name, call);
        } else if (name.isWord(u"TO_CHAR")) rewriteToChar(name, call, target);
        else if (name.isWord(u"TO_DATE")) {
            rewriteDateNameInput(call);
            rewriteRoundYearInput(name, call);
        } else if (name.isWord(u"GREATEST") || name.isWord(u"LEAST")) rewriteExtreme(name, call);
        else if (name.isWord(u"NEXT_DAY")) rewriteNextDay(name, call);
        else if (name.isWord(u"ROUND") || name.isWord(u"TRUNC")) exactWholeArgument(call);
        else if (name.isWord(u"REPLACE") || name.isWord(u"REGEXP_REPLACE")) rewriteReplace(call, name.isWord(u"REGEXP_REPLACE"));
    }
    aliasSubqueries(seq);
}

}  // namespace platform::db::dialect::pg

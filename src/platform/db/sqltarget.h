#pragma once

// Internal to platform/db: what the Oracle statement rewriter writes differently for
// each engine. The analysis of a statement is shared; a Target only spells the result.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <vector>

#include "platform/db/dialect.h"
#include "platform/db/sqlnode.h"
#include "platform/db/sqltokenizer.h"

namespace platform::db::dialect {

struct Target {
    // Ends the refusal "Unsupported <where>: <what>".
    QString where;
    // A parameter is written this mark and its 1-based number.
    QChar parameterMark;
    // The text of SYSDATE; "%1" stands for the hidden parameter "__SYSDATE".
    QString sysdate;
    // Opens the next value of a sequence; the sequence's lower-case name and "')" follow.
    QString nextval;
    // Oracle gives every NEXTVAL of one sequence in a row one value. Either the engine's
    // nextval takes the count of mentions and hands out each value that often, or the
    // mentions after the first read the sequence's current value with `currval`.
    bool countsNextvals = false;
    QString currval;
    // Tables of a schema are named schema__table in one namespace.
    bool flattensSchemas = false;
    // A double-quoted upper-case name is written in lower case (the engine folds plain
    // names to lower case, Oracle to upper case).
    bool lowersQuotedNames = false;
    // The engine name of a host routine called in SQL.
    QString (*routineName)(const QString& dotted) = nullptr;
    // a || b || c as a call: open, separator, close.
    QString concatOpen, concatClose;
    // Wraps an arithmetic operand of || so that the number is written as Oracle writes
    // it (empty: the concatenation call does so itself).
    QString numberTextOpen, numberTextClose;
    // The date format literal that writes a date into a text (TO_CHAR(d), 'x' || d) where
    // the engine's functions do not (empty: they do).
    QString dateFormat;
    // a / b becomes a <divide> <divisorOpen> b <divisorClose>.
    QString divide, divisorOpen, divisorClose;
    // A text compared with a computed value is converted by oracle_compare.
    bool convertsComparisons = false;
    // The function a comparison goes through when a side is computed by the operator
    // functions or the aggregates below, or is a long integer, and neither side is a
    // column: such a value may travel as its text (empty: the engine compares).
    QString numberComparison;
    // The select list's Oracle types are worked out from the statement.
    bool typesSelectList = false;
    // Date columns read by functions and compared with texts get the date mark (oracle_date).
    bool marksDates = false;
    // A difference of two dates a - b becomes <open>(a) - (b)<close>, a number of days
    // (empty: the engine's difference is one).
    QString dateDifferenceOpen, dateDifferenceClose;
    // Days added to a date, where the engine adds only a date and a number in that order
    // and reads a text as something else (empty: it adds as Oracle does). n + d becomes
    // <daysOpen>n<daysClose> + d; a text t in d + t or d - t becomes <numberOpen>t<numberClose>.
    QString daysOpen, daysClose, numberOpen, numberClose;
    // A text column compared with a number literal in a WHERE clause is read as a number.
    bool numbersTextColumns = false;
    // The keyword joining the FROM list's inner tables when (+) made LEFT JOINs of the
    // others (empty: a comma, where an ON clause sees every table before it). In
    // PostgreSQL a comma binds weaker than a join: ON would not see the tables before it.
    QString innerJoin;
    // Functions (lower-case names) of the engine that give the empty text where Oracle's
    // give Null: a call of one is written NULLIF(call, '').
    QSet<QString> emptyTextFunctions;
    // The engine's own forms of one query level, after Oracle's forms (may be empty).
    std::function<void(std::vector<Node>& seq, const Target& target)> forms;
    // The engine's own changes to the whole statement's tree, before it is written (may be
    // empty); it may give a parameter more numbers by appending its name to `parameters`.
    std::function<void(std::vector<Node>& tree, QStringList& parameters)> finish;
    // Block steps: a call of a host routine with its rewritten arguments (empty: none)
    // and an assignment of a package variable with its rewritten value.
    std::function<BlockStep(const QString& routine, const QString& args)> call;
    std::function<BlockStep(const QString& variable, const QString& value)> assign;
    // Functions that compute + - * / exactly where the engine's operators would not, by
    // operator (empty: the operators stay, a / b written as above). Operands that are all
    // integer literals keep the engine's operator, / excepted.
    QHash<QString, QString> operatorFunctions;
    // Aggregates written as another function, by lower-case name (SUM: an exact sum).
    QHash<QString, QString> aggregateFunctions;
    // An integer literal beyond 64 bits is written as a text, which the number functions
    // read exactly (the engine would make it a double).
    bool quotesLongIntegers = false;
    // Values stored into NUMBER(p,s) columns are rounded by oracle_number (the engine keeps
    // what it is given).
    bool roundsStoredNumbers = false;

    // Raises the DatabaseError "Unsupported <where>: <what>".
    [[noreturn]] void refuse(const QString& what) const;
};

// The embedded engine: SQLite with the Oracle functions of oraclefunctions.
const Target& sqliteTarget();

// Translates a tokenized statement for `target`.
Translation translateTokens(std::span<const Token> tokens, const Catalog& catalog, const Target& target);

}  // namespace platform::db::dialect

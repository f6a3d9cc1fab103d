#pragma once

// Internal to platform/db: turns the module's Oracle statement texts into SQLite texts
// (the PostgreSQL translation is in pgdialect.h).

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/db/columntypes.h"

namespace platform::db::dialect {

enum class StatementKind { Select, Dml, Ddl, Block, SetRole, CreateSequence, Transaction, AlterSession };

// One step of an anonymous block, run in order inside one atomic step.
struct BlockStep {
    enum class Kind { Call, Assign, Sql, Commit, Rollback, Null } kind = Kind::Null;
    QString target;  // Call: routine's dotted name; Assign: package variable's dotted name
    QString sql;     // Call: "SELECT arg1, arg2" (empty without arguments); Assign: "SELECT expr";
                     // Sql: the translated statement
};

struct Translation {
    StatementKind kind = StatementKind::Select;
    // The engine's text; parameter i (0-based in `parameters`) is written ?<i+1> for
    // SQLite, $<i+1> for PostgreSQL.
    QString sql;
    // Distinct parameter names in order of first appearance, upper-cased. SYSDATE and
    // USER become the hidden parameters "__SYSDATE" and "__USER", bound by the
    // connection so that SYSDATE is one value for the whole statement; the text reads
    // SYSDATE through oracle_date(), which marks the value as a date.
    QStringList parameters;
    // Identifiers written in double quotes: result columns of these names keep their case.
    QSet<QString> quotedIdentifiers;
    // Select: the Oracle type of each result column worked out from its expression;
    // none where the values tell (empty: every column).
    std::vector<std::optional<ColumnType>> columnTypes;
    std::vector<BlockStep> steps;  // Block
    QString role, password;        // SetRole
    QString sequence;              // CreateSequence: dotted name
    qint64 startWith = 1;          // CreateSequence
    QString option, value;         // AlterSession: ALTER SESSION SET option = value, both upper-cased
};

// What the connection knows of the names the statement may use.
struct Catalog {
    std::function<bool(const QString& dotted)> isFunction;
    std::function<bool(const QString& schema)> isSchema;
    // Procedures called from blocks; when set, a block calling a routine that is neither
    // a procedure nor a function is refused.
    std::function<bool(const QString& dotted)> isProcedure;
    // The declared types of the result columns of an engine statement (empty when it
    // does not compile); tells the types of column references.
    std::function<QStringList(const QString& engineSql)> declaredTypes;
};

// The engine name of a dotted database name: lower case, dots become "__".
QString engineName(const QString& dotted);

// Raises a DatabaseError for what the dialect does not support (for example an
// unsupported construct inside a block).
Translation translate(const QString& oracleSql, const Catalog& catalog);

}  // namespace platform::db::dialect

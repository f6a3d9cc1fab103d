#include "platform/db/columntypes.h"

#include <sqlite3.h>

#include <QStringList>
#include <algorithm>

#include "platform/db/sqlvalue.h"

// Declared column type                                  Field type    Size
// ----------------------------------------------------  ------------  ----
// NUMBER(p), NUMBER(p,0) with p <= 9; INTEGER; SMALLINT ftInteger     0
// NUMBER; NUMBER(p) with p > 9; NUMBER(p,s) with s > 0;
//   FLOAT; REAL; DOUBLE; DOUBLE PRECISION               ftFloat       0
// DECIMAL(p,s); NUMERIC(p,s)                            ftBCD         s
// DATE; TIMESTAMP                                       ftDateTime    0
// DATEONLY                                              ftDate        0
// VARCHAR2(n); VARCHAR(n); CHAR(n); NVARCHAR2(n)        ftString      n
// CLOB; LONG; TEXT                                      ftMemo        0
// BLOB; RAW; LONG RAW                                   ftBlob        0
// no declared type (an expression) or any other type, from the first non-null value:
//   real or integer with subtype 'D' (the dialect's date functions)  ftDateTime
//   other integer or real                                            ftFloat
//   text                                                             ftString (size: longest value)
//   blob                                                             ftBlob
//   every value Null                                                 ftString
// Oracle's NUMBER arithmetic gives no integer expressions, hence integers read as ftFloat.

namespace platform::db {

namespace {

enum class Rule { Number, Fixed, Decimal, Sized };

struct Entry {
    const char* name;
    Rule rule;
    FieldType type;
};

constexpr Entry kDeclared[] = {
    {"NUMBER", Rule::Number, ftUnknown},
    {"INTEGER", Rule::Fixed, ftInteger},
    {"SMALLINT", Rule::Fixed, ftInteger},
    {"FLOAT", Rule::Fixed, ftFloat},
    {"REAL", Rule::Fixed, ftFloat},
    {"DOUBLE", Rule::Fixed, ftFloat},
    {"DOUBLE PRECISION", Rule::Fixed, ftFloat},
    {"DECIMAL", Rule::Decimal, ftBCD},
    {"NUMERIC", Rule::Decimal, ftBCD},
    {"DATE", Rule::Fixed, ftDateTime},
    {"TIMESTAMP", Rule::Fixed, ftDateTime},
    {"DATEONLY", Rule::Fixed, ftDate},
    {"VARCHAR2", Rule::Sized, ftString},
    {"VARCHAR", Rule::Sized, ftString},
    {"CHAR", Rule::Sized, ftString},
    {"NVARCHAR2", Rule::Sized, ftString},
    {"CLOB", Rule::Fixed, ftMemo},
    {"LONG", Rule::Fixed, ftMemo},
    {"TEXT", Rule::Fixed, ftMemo},
    {"BLOB", Rule::Fixed, ftBlob},
    {"RAW", Rule::Fixed, ftBlob},
    {"LONG RAW", Rule::Fixed, ftBlob},
};

// The leading number of an argument ("30", "30 CHAR"); -1 when there is none.
int leadingNumber(const QStringList& args, int index) {
    if (index >= args.size()) return -1;
    const QString arg = args.at(index).trimmed();
    qsizetype end = 0;
    while (end < arg.size() && arg.at(end).isDigit()) ++end;
    return end == 0 ? -1 : arg.left(end).toInt();
}

ColumnType numberType(const QStringList& args) {
    const int precision = leadingNumber(args, 0);
    const int scale = std::max(leadingNumber(args, 1), 0);
    const bool integral = precision > 0 && precision <= 9 && scale == 0;
    return {integral ? ftInteger : ftFloat, 0};
}

}  // namespace

std::optional<ColumnType> declaredColumnType(const QString& declared) {
    const QString text = declared.simplified().toUpper();
    if (text.isEmpty()) return std::nullopt;
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const QString base = (open < 0 ? text : text.left(open)).trimmed();
    QStringList args;
    if (open >= 0) {
        const qsizetype close = text.indexOf(QLatin1Char(')'), open);
        args = text.mid(open + 1, close < 0 ? -1 : close - open - 1).split(QLatin1Char(','));
    }
    for (const Entry& e : kDeclared) {
        if (base != QLatin1String(e.name)) continue;
        switch (e.rule) {
        case Rule::Number: return numberType(args);
        case Rule::Fixed: return ColumnType{e.type, 0};
        case Rule::Decimal: return ColumnType{e.type, std::max(leadingNumber(args, 1), 0)};
        case Rule::Sized: return ColumnType{e.type, std::max(leadingNumber(args, 0), 0)};
        }
    }
    return std::nullopt;
}

FieldType valueColumnType(int storageClass, unsigned subtype) {
    switch (storageClass) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return subtype == kDateSubtype ? ftDateTime : ftFloat;
    case SQLITE_TEXT: return ftString;
    case SQLITE_BLOB: return ftBlob;
    default: return ftUnknown;
    }
}

}  // namespace platform::db

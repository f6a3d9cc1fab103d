#include "platform/db/pgtypes.h"

#include "platform/db/pgconnection.h"

// Server type                              Oracle declared type
// ---------------------------------------  -------------------------------------------
// numeric(p,s) / numeric                   NUMBER(p,s) / NUMBER
// int2, int4, int8, oid (counts, sums)     NUMBER: Oracle's arithmetic has no integers
// float4, float8                           FLOAT
// varchar(n), varchar2(n), nvarchar2(n)    VARCHAR2(n)
// bpchar(n)                                CHAR(n)
// text of a table column                   CLOB
// text, unknown, varchar without length    none: a text sized by its longest value
// timestamp, timestamptz, date             DATE
// bytea                                    BLOB
// bool                                     NUMBER(1)

namespace platform::db::pg {

namespace {

enum class Rule { Fixed, Number, Sized };

struct Entry {
    Rule rule;
    const char* oracle;
};

const std::map<Oid, Entry>& builtIns() {
    static const std::map<Oid, Entry> types = {
        {kBoolOid, {Rule::Fixed, "NUMBER(1)"}},  {kByteaOid, {Rule::Fixed, "BLOB"}},
        {kInt8Oid, {Rule::Fixed, "NUMBER"}},     {21, {Rule::Fixed, "NUMBER"}},
        {23, {Rule::Fixed, "NUMBER"}},           {26, {Rule::Fixed, "NUMBER"}},
        {700, {Rule::Fixed, "FLOAT"}},           {701, {Rule::Fixed, "FLOAT"}},
        {kNumericOid, {Rule::Number, "NUMBER"}}, {1043, {Rule::Sized, "VARCHAR2"}},
        {1042, {Rule::Sized, "CHAR"}},           {1082, {Rule::Fixed, "DATE"}},
        {kTimestampOid, {Rule::Fixed, "DATE"}},  {1184, {Rule::Fixed, "DATE"}},
    };
    return types;
}

// Extension types that are no domains, by name.
const std::map<QString, Entry>& byName() {
    static const std::map<QString, Entry> types = {
        {QStringLiteral("varchar2"), {Rule::Sized, "VARCHAR2"}},
        {QStringLiteral("nvarchar2"), {Rule::Sized, "VARCHAR2"}},
    };
    return types;
}

// The modifier of numeric(p,s) holds ((p << 16) | s) + 4, of a sized text its length + 4.
QString declared(const Entry& e, int typmod) {
    const QString name = QString::fromLatin1(e.oracle);
    if (e.rule == Rule::Fixed || typmod < 4) return e.rule == Rule::Sized ? QString() : name;
    const int value = typmod - 4;
    if (e.rule == Rule::Sized) return QStringLiteral("%1(%2)").arg(name).arg(value);
    return QStringLiteral("%1(%2,%3)").arg(name).arg((value >> 16) & 0xffff).arg(value & 0xffff);
}

}  // namespace

QString ServerTypes::oracleType(PgConnection& connection, Oid type, int typmod) {
    if (const auto it = builtIns().find(type); it != builtIns().end()) return declared(it->second, typmod);
    const Known& known = lookUp(connection, type);
    if (known.base != 0) return oracleType(connection, known.base, typmod >= 0 ? typmod : known.typmod);
    const auto it = byName().find(known.name);
    return it == byName().end() ? QString() : declared(it->second, typmod);
}

QString ServerTypes::columnType(PgConnection& connection, const PGresult* result, int column) {
    const Oid type = PQftype(result, column);
    if (type == kTextOid && PQftable(result, column) != InvalidOid) return QStringLiteral("CLOB");
    return oracleType(connection, type, PQfmod(result, column));
}

const ServerTypes::Known& ServerTypes::lookUp(PgConnection& connection, Oid type) {
    if (const auto it = known_.find(type); it != known_.end()) return it->second;
    Params params{{0}, {QByteArray::number(type)}, {false}};
    const Result result = connection.execParams(
        QStringLiteral("SELECT typbasetype, typtypmod, typname FROM pg_catalog.pg_type WHERE oid = $1::oid"), params);
    Known known;
    if (PQntuples(result.get()) == 1) {
        known.base = static_cast<Oid>(QByteArray(PQgetvalue(result.get(), 0, 0)).toUInt());
        known.typmod = QByteArray(PQgetvalue(result.get(), 0, 1)).toInt();
        known.name = QString::fromUtf8(PQgetvalue(result.get(), 0, 2));
    }
    return known_.emplace(type, known).first->second;
}

}  // namespace platform::db::pg

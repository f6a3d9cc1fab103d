#include "platform/db/pgtypes.h"

#include <QHash>

namespace platform::db::dialect::pg {

using namespace Qt::StringLiterals;

namespace {

enum class Modifier { None, Length, PrecisionScale };

struct OracleType {
    QString name;
    Modifier modifier;
};

// By the server's type OID (pg_type.oid of the built-in types).
const QHash<unsigned, OracleType> kTypes = {
    {16, {u"INTEGER"_s, Modifier::None}},   {20, {u"INTEGER"_s, Modifier::None}},
    {21, {u"SMALLINT"_s, Modifier::None}},  {23, {u"INTEGER"_s, Modifier::None}},
    {25, {u"CLOB"_s, Modifier::None}},      {700, {u"FLOAT"_s, Modifier::None}},
    {701, {u"FLOAT"_s, Modifier::None}},    {1042, {u"CHAR"_s, Modifier::Length}},
    {1043, {u"VARCHAR2"_s, Modifier::Length}}, {1114, {u"DATE"_s, Modifier::None}},
    {1184, {u"DATE"_s, Modifier::None}},    {1700, {u"NUMBER"_s, Modifier::PrecisionScale}},
    {17, {u"BLOB"_s, Modifier::None}},
};

// Type modifiers carry a 4-byte header; numeric packs precision and scale in the rest.
constexpr int kHeader = 4;

}  // namespace

QString oracleTypeName(unsigned oid, int typmod) {
    const auto type = kTypes.constFind(oid);
    if (type == kTypes.cend()) return {};
    if (typmod < kHeader || type->modifier == Modifier::None) return type->name;
    const int value = typmod - kHeader;
    if (type->modifier == Modifier::Length) return type->name + u'(' + QString::number(value) + u')';
    return type->name + u'(' + QString::number((value >> 16) & 0xffff) + u',' + QString::number(value & 0xffff) + u')';
}

}  // namespace platform::db::dialect::pg

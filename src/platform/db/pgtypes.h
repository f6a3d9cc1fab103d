#pragma once

// Internal to platform/db: the server's column types as the Oracle types they stand for.

#include <libpq-fe.h>

#include <QString>
#include <map>

namespace platform::db::pg {

class PgConnection;

// Type OIDs the engine names itself.
enum : Oid {
    kBoolOid = 16,
    kByteaOid = 17,
    kInt8Oid = 20,
    kTextOid = 25,
    kTimestampOid = 1114,
    kNumericOid = 1700,
};

// The Oracle declared type of a result column ("NUMBER(9,0)", "VARCHAR2(40)", "DATE", …)
// so that the embedded engine's rules give it its field type; empty for texts without
// a length (expressions) and for types Oracle has no name for. Types of extensions and
// domains (orafce's DATE, VARCHAR2) are looked up on the server once.
class ServerTypes {
public:
    QString oracleType(PgConnection& connection, Oid type, int typmod);
    // The same for column `column` of a result or a described statement. A text column
    // of a table (directly, through a view or a subquery) is a CLOB: the tables' CLOB,
    // NCLOB and LONG columns are text on the server; a text expression stays without.
    QString columnType(PgConnection& connection, const PGresult* result, int column);

private:
    struct Known {
        Oid base = 0;     // the built-in type behind a domain, 0 when none
        int typmod = -1;  // the domain's own modifier
        QString name;
    };
    const Known& lookUp(PgConnection& connection, Oid type);

    std::map<Oid, Known> known_;
};

}  // namespace platform::db::pg

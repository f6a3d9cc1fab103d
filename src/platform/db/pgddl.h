#pragma once

// Internal to platform/db: the host stand-in's DDL written for PostgreSQL.

#include <QString>
#include <vector>

#include "platform/db/sqltokenizer.h"

namespace platform::db::dialect::pg {

// CREATE TABLE and ALTER TABLE take PostgreSQL's types for Oracle's (VARCHAR2, NUMBER,
// DATE, CLOB, ...); CREATE INDEX names its index without the schema, which PostgreSQL
// takes from the table. Other statements come back unchanged.
std::vector<Token> ddlTokens(std::vector<Token> tokens);

// CREATE SEQUENCE name START WITH start, allowing a start below 1 as Oracle does.
QString createSequenceSql(const QString& dotted, qint64 startWith);

}  // namespace platform::db::dialect::pg

#pragma once

// Internal to hostdb: the host's objects, one definition per schema.

#include <vector>

namespace platform::db {
class Connection;
}

namespace hostdb::internal {

struct TableDefinition {
    const char* name;     // schema.table
    const char* columns;  // the column list between the parentheses of CREATE TABLE
};

struct SchemaDefinition {
    const char* name;
    std::vector<TableDefinition> tables;
    std::vector<const char*> sequences;
    // Tables whose rows belong to one session, as Oracle's global temporary tables:
    // created on every connection, seen by it alone.
    std::vector<TableDefinition> sessionTables = {};
};

const SchemaDefinition& korvaSchema();
const SchemaDefinition& korvaFisSchema();
const SchemaDefinition& korvaMatSchema();
const SchemaDefinition& korvaPcpSchema();
const SchemaDefinition& korvaPecSchema();
const SchemaDefinition& korvaVenSchema();

const std::vector<const SchemaDefinition*>& allSchemas();

void createTable(platform::db::Connection& connection, const TableDefinition& table);

}  // namespace hostdb::internal

#pragma once

// Internal to hostdb: the host's objects, one definition per schema.

#include <vector>

namespace hostdb::internal {

struct TableDefinition {
    const char* name;     // schema.table
    const char* columns;  // the column list between the parentheses of CREATE TABLE
};

struct SchemaDefinition {
    const char* name;
    std::vector<TableDefinition> tables;
    std::vector<const char*> sequences;
};

const SchemaDefinition& korvaSchema();
const SchemaDefinition& korvaFisSchema();
const SchemaDefinition& korvaMatSchema();
const SchemaDefinition& korvaPcpSchema();
const SchemaDefinition& korvaPecSchema();
const SchemaDefinition& korvaVenSchema();

const std::vector<const SchemaDefinition*>& allSchemas();

}  // namespace hostdb::internal

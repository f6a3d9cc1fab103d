#pragma once

// Internal to platform/db: the field type of a result column.

#include <QString>
#include <optional>

#include "platform/db/fieldtype.h"

namespace platform::db {

struct ColumnType {
    FieldType type = ftUnknown;
    int size = 0;
};

// The type of a column declared with `declared` (a table column, also through views
// and subqueries); none for an expression or a declared type outside the table.
std::optional<ColumnType> declaredColumnType(const QString& declared);

// The type of an expression column, judged from its first non-null value (an SQLite
// storage class and subtype); ftUnknown for Null.
FieldType valueColumnType(int storageClass, unsigned subtype);

// The type of an expression column whose values are all Null.
constexpr FieldType kAllNullColumnType = ftString;

}  // namespace platform::db

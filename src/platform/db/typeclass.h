#pragma once

#include "platform/db/fieldtype.h"

namespace platform::db {

// The kind of value a result column holds, as statement builders tell columns apart:
// a pure date, a fixed-point decimal, a blob and every other type are Other.
enum class TypeClass { Integer, Float, DateTime, String, Memo, Other };

TypeClass typeClassOf(FieldType type);

}  // namespace platform::db

#pragma once

// Internal to platform/db: what kind of value each field type holds.

#include "platform/core/variant.h"
#include "platform/db/fieldtype.h"

namespace platform::db {

enum class ValueClass { Any, Text, Integer, Float, Date, DateTime, Boolean, Blob };

ValueClass valueClass(FieldType type);
// The class a value of no declared type binds as: numbers and dates as themselves,
// anything else as text.
ValueClass valueClassOf(const Variant& value);

// The value as a parameter or field of the type holds it: texts become numbers or
// dates, anything becomes text for a text type. Null and Unassigned stay as they are.
// Raises a ConversionError when the value cannot take the type.
Variant convertToType(const Variant& value, FieldType type);

}  // namespace platform::db

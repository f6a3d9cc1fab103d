#include "platform/db/typedvalue.h"

namespace platform::db {

namespace {

constexpr std::pair<FieldType, ValueClass> kClasses[] = {
    {ftString, ValueClass::Text},        {ftMemo, ValueClass::Text},
    {ftFmtMemo, ValueClass::Text},       {ftFixedChar, ValueClass::Text},
    {ftWideString, ValueClass::Text},    {ftSmallint, ValueClass::Integer},
    {ftInteger, ValueClass::Integer},    {ftWord, ValueClass::Integer},
    {ftLargeint, ValueClass::Integer},   {ftAutoInc, ValueClass::Integer},
    {ftFloat, ValueClass::Float},        {ftCurrency, ValueClass::Float},
    {ftBCD, ValueClass::Float},          {ftFMTBcd, ValueClass::Float},
    {ftDate, ValueClass::Date},          {ftDateTime, ValueClass::DateTime},
    {ftTime, ValueClass::DateTime},      {ftBoolean, ValueClass::Boolean},
    {ftBlob, ValueClass::Blob},          {ftGraphic, ValueClass::Blob},
};

}  // namespace

ValueClass valueClass(FieldType type) {
    for (const auto& [t, c] : kClasses) {
        if (t == type) return c;
    }
    return ValueClass::Any;
}

Variant convertToType(const Variant& value, FieldType type) {
    if (value.isEmpty()) return value;
    switch (valueClass(type)) {
    case ValueClass::Text:
    case ValueClass::Blob: return Variant(value.toText());
    case ValueClass::Integer: return Variant(value.toInteger());
    case ValueClass::Float: return Variant(value.toNumber());
    case ValueClass::Date: return Variant(value.toDateTime().wholeDays());
    case ValueClass::DateTime: return Variant(value.toDateTime());
    case ValueClass::Boolean: return Variant(value.toBool());
    case ValueClass::Any: break;
    }
    return value;
}

}  // namespace platform::db

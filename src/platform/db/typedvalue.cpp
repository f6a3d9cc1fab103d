#include "platform/db/typedvalue.h"

namespace platform::db {

// A switch: result columns look their values' class up for every value read.
ValueClass valueClass(FieldType type) {
    switch (type) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
    case ftFixedChar:
    case ftWideString: return ValueClass::Text;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftAutoInc: return ValueClass::Integer;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: return ValueClass::Float;
    case ftDate: return ValueClass::Date;
    case ftDateTime:
    case ftTime: return ValueClass::DateTime;
    case ftBoolean: return ValueClass::Boolean;
    case ftBlob:
    case ftGraphic: return ValueClass::Blob;
    case ftUnknown:
    case ftBytes:
    case ftVarBytes: break;
    }
    return ValueClass::Any;
}

ValueClass valueClassOf(const Variant& value) {
    switch (value.kind()) {
    case Variant::Kind::Integer: return ValueClass::Integer;
    case Variant::Kind::Float: return ValueClass::Float;
    case Variant::Kind::DateTime: return ValueClass::DateTime;
    default: return ValueClass::Text;
    }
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

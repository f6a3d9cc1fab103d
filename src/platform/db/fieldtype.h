#pragma once

#include <QString>

namespace platform::db {

// Field and parameter types, with the host toolkit's ordinal numbers (operator
// messages show them).
enum class FieldType : int {
    ftUnknown = 0,
    ftString = 1,
    ftSmallint = 2,
    ftInteger = 3,
    ftWord = 4,
    ftBoolean = 5,
    ftFloat = 6,
    ftCurrency = 7,
    ftBCD = 8,
    ftDate = 9,
    ftTime = 10,
    ftDateTime = 11,
    ftBytes = 12,
    ftVarBytes = 13,
    ftAutoInc = 14,
    ftBlob = 15,
    ftMemo = 16,
    ftGraphic = 17,
    ftFmtMemo = 18,
    ftFixedChar = 23,
    ftWideString = 24,
    ftLargeint = 25,
    ftFMTBcd = 37,
};

using enum FieldType;

inline int ordinal(FieldType type) { return static_cast<int>(type); }
QString fieldTypeName(FieldType type);

}  // namespace platform::db

#include "platform/db/fieldtype.h"

namespace platform::db {

namespace {
constexpr std::pair<FieldType, const char*> kNames[] = {
    {ftUnknown, "ftUnknown"},     {ftString, "ftString"},       {ftSmallint, "ftSmallint"},
    {ftInteger, "ftInteger"},     {ftWord, "ftWord"},           {ftBoolean, "ftBoolean"},
    {ftFloat, "ftFloat"},         {ftCurrency, "ftCurrency"},   {ftBCD, "ftBCD"},
    {ftDate, "ftDate"},           {ftTime, "ftTime"},           {ftDateTime, "ftDateTime"},
    {ftBytes, "ftBytes"},         {ftVarBytes, "ftVarBytes"},   {ftAutoInc, "ftAutoInc"},
    {ftBlob, "ftBlob"},           {ftMemo, "ftMemo"},           {ftGraphic, "ftGraphic"},
    {ftFmtMemo, "ftFmtMemo"},     {ftFixedChar, "ftFixedChar"}, {ftWideString, "ftWideString"},
    {ftLargeint, "ftLargeint"},   {ftFMTBcd, "ftFMTBcd"},
};
}  // namespace

QString fieldTypeName(FieldType type) {
    for (const auto& [t, name] : kNames) {
        if (t == type) return QLatin1String(name);
    }
    return QStringLiteral("ftUnknown");
}

}  // namespace platform::db

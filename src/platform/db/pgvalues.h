#pragma once

// Internal to platform/db: values crossing into and out of the server, as text.

#include <QByteArray>

#include "platform/core/variant.h"
#include "platform/db/fieldtype.h"
#include "platform/db/pgconnection.h"
#include "platform/db/typedvalue.h"

namespace platform::db::pg {

// Appends a parameter: its text and the type OID of its field type (numbers numeric,
// dates timestamp, texts left to the server to infer). ftUnknown lets the value decide;
// an empty value or empty text is Null, as Oracle has it.
void appendParam(Params& params, const Variant& value, FieldType type);

// A date as the server's timestamp text "YYYY-MM-DD HH24:MI:SS", to the nearest second.
QByteArray timestampText(DateTime value);

// A value of a result or setting in the kind `how` asks for; a number column holding
// no number keeps the text.
Variant fromText(const char* text, int length, ValueClass how);

// A package variable's text: integer when it is one, float when a number, else text;
// empty text is Null.
Variant settingValue(const QString& text);

}  // namespace platform::db::pg

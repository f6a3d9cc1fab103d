#pragma once

// Internal to platform/db: values crossing into and out of SQLite.

#include <QByteArray>

#include "platform/core/variant.h"
#include "platform/db/fieldtype.h"

struct sqlite3_context;
struct sqlite3_value;

namespace platform::db {

// A value as SQLite stores it. Texts and blobs keep their bytes (UTF-8 for texts).
struct SqlValue {
    enum class Kind { Null, Integer, Real, Text, Blob } kind = Kind::Null;
    qint64 integer = 0;
    double real = 0.0;
    QByteArray bytes;
};

// The value a parameter of the given type binds: the type decides the storage class,
// ftUnknown lets the value decide. Empty texts bind as Null, as Oracle has it; a value
// that cannot take the type raises a ConversionError.
SqlValue toSqlValue(const Variant& value, FieldType type = ftUnknown);

// A value handed to a host routine: dates (subtype 'D') become DateTime, blobs
// Latin-1 text.
Variant fromSqlite(sqlite3_value* value);
// A routine's result: DateTime gets the subtype 'D' so that the column reads as a date.
void setResult(sqlite3_context* context, const Variant& value);

// Blobs travel in a Variant as text whose characters are the bytes (Latin-1).
QString blobToText(const void* data, int size);
QByteArray textToBlob(const QString& text);

// The subtype the dialect's date functions put on their results.
constexpr unsigned kDateSubtype = 'D';

}  // namespace platform::db

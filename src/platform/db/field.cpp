#include "platform/db/dataset.h"
#include "platform/db/typedvalue.h"

namespace platform::db {

Field::Field(Dataset& dataset, int index, ColumnInfo info)
    : dataset_(dataset), index_(index), info_(std::move(info)) {}

Variant Field::Value() const { return dataset_.valueAt(index_); }

// An empty text sets Null, for every type: the database keeps no empty text (Oracle)
// and the toolkit reads an empty field as Null.
void Field::setValue(const Variant& value) {
    const bool emptyText = value.kind() == Variant::Kind::Text && value.toText().isEmpty();
    dataset_.setValueAt(index_, emptyText ? Variant::null() : convertToType(value, info_.type));
}

// Null reads as 0, as the toolkit has it.
double Field::AsFloat() const {
    const Variant v = Value();
    return v.isEmpty() ? 0.0 : v.toNumber();
}

qint64 Field::AsInteger() const {
    const Variant v = Value();
    return v.isEmpty() ? 0 : v.toInteger();
}

DateTime Field::AsDateTime() const {
    const Variant v = Value();
    return v.isEmpty() ? DateTime() : v.toDateTime();
}

void Field::setAsString(const QString& v) { setValue(Variant(v)); }

}  // namespace platform::db

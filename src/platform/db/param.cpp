#include "platform/db/param.h"

#include "platform/core/exceptions.h"
#include "platform/db/typedvalue.h"

namespace platform::db {

void Param::setDataType(FieldType type) {
    value_ = convertToType(value_, type);
    type_ = type;
}

void Param::setValue(const Variant& value) { value_ = convertToType(value, type_); }

// Typed setters choose the type as well, as the toolkit's do.
void Param::setAsString(const QString& v) { assign(ftString, Variant(v)); }
void Param::setAsFloat(double v) { assign(ftFloat, Variant(v)); }
void Param::setAsInteger(qint64 v) { assign(ftInteger, Variant(v)); }
void Param::setAsDateTime(DateTime v) { assign(ftDateTime, Variant(v)); }
void Param::setAsDate(DateTime v) { assign(ftDate, Variant(v.wholeDays())); }

void Param::assign(FieldType type, Variant value) {
    type_ = type;
    value_ = std::move(value);
}

Param* ParamList::FindParam(const QString& name) {
    for (Param& p : items_) {
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0) return &p;
    }
    return nullptr;
}

Param& ParamList::ParamByName(const QString& name) {
    if (Param* p = FindParam(name)) return *p;
    throw Exception(QStringLiteral("Parameter '%1' not found").arg(name));
}

void ParamList::assignNames(const QStringList& names) {
    std::vector<Param> items;
    items.reserve(static_cast<size_t>(names.size()));
    for (const QString& name : names) {
        const Param* old = FindParam(name);
        items.push_back(old ? *old : Param(name));
    }
    items_ = std::move(items);
}

}  // namespace platform::db

#pragma once

#include <QString>
#include <vector>

#include "platform/core/variant.h"
#include "platform/db/fieldtype.h"

namespace platform::db {

// A named statement parameter with a data type and a value. Setting a value the type
// cannot take (or a type the value cannot take) raises a ConversionError at once.
class Param {
public:
    explicit Param(QString name) : name_(std::move(name)) {}

    const QString& Name() const { return name_; }
    FieldType DataType() const { return type_; }
    void setDataType(FieldType type);
    const Variant& Value() const { return value_; }
    void setValue(const Variant& value);
    bool IsNull() const { return value_.isEmpty(); }
    void Clear() { value_ = Variant::null(); }

    void setAsString(const QString& v);
    void setAsFloat(double v);
    void setAsInteger(qint64 v);
    void setAsDateTime(DateTime v);
    void setAsDate(DateTime v);

private:
    void assign(FieldType type, Variant value);

    QString name_;
    FieldType type_ = ftUnknown;
    Variant value_;
};

class ParamList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    Param& operator[](int index) { return items_.at(index); }
    const Param& operator[](int index) const { return items_.at(index); }
    // Letter case ignored; ParamByName raises an error for an unknown name.
    Param* FindParam(const QString& name);
    Param& ParamByName(const QString& name);
    // Rebuilds the list for new names, keeping type and value of names that stay.
    void assignNames(const QStringList& names);
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Param> items_;
};

// The parameter names of a statement in order of first appearance, one per distinct
// name (letter case ignored); "::" is a literal colon; literals, quoted identifiers and
// comments hold no parameters.
QStringList parseParameterNames(const QString& sql);

}  // namespace platform::db

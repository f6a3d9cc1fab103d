#include "platform/db/typeclass.h"

#include <map>

namespace platform::db {

TypeClass typeClassOf(FieldType type) {
    static const std::map<FieldType, TypeClass> classes = {
        {ftInteger, TypeClass::Integer}, {ftFloat, TypeClass::Float}, {ftDateTime, TypeClass::DateTime},
        {ftString, TypeClass::String},   {ftMemo, TypeClass::Memo},
    };
    const auto it = classes.find(type);
    return it == classes.end() ? TypeClass::Other : it->second;
}

}  // namespace platform::db

#pragma once

#include <QStringList>
#include <optional>
#include <vector>

#include "platform/db/fieldtype.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

// One row of the filter's criteria table, as typed.
struct FilterCriterion {
    QString conector;
    QString campo;
    QString operador;
    QString valor1;
    QString valor2;
};

// A column the filter may name, with the type that decides how its values are bound.
struct FilterColumn {
    QString name;
    platform::db::FieldType type;
};

// The condition lines of a filter and the values they bind.
struct FilterCondition {
    QStringList lines;                          // the WHERE marker, "WHERE " and one line per criterion
    std::vector<platform::db::BindValue> values;  // named after their placeholders
};

enum class FilterError { None, InvalidDate, InvalidCriterion };

// Builds the condition. A column that the query does not offer, an unknown operator or
// connector, or a value that is no number for a numeric column make InvalidCriterion;
// a value that does not read as a date for a date column makes InvalidDate.
FilterError buildFilterCondition(const std::vector<FilterCriterion>& criteria, const std::vector<FilterColumn>& columns,
                                 FilterCondition& condition);

// The operator texts of the list, in its order.
QStringList filterOperators();

// A store of criteria: an empty query on DUAL defining CONECTOR, CAMPO, OPERADOR,
// VALOR1 and VALOR2, whose update statements are comments, so rows live in its cache
// and never reach the database.
void makeCriteriaStore(platform::db::Query& store, platform::db::UpdateSQL& comments);

#pragma once

#include "platform/db/query.h"

// A query whose rows, once read, can be put in another order in memory: ticks made in
// the rows survive, as nothing is read again.
class LocalSortQuery : public platform::db::Query {
public:
    using Query::Query;

    // Stable; nulls first, numbers and dates by value, the rest as text. The cursor
    // goes to the first row.
    void sortRows(int fieldIndex, bool ascending);
};

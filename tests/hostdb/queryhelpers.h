#pragma once

#include <QDate>
#include <QStringList>

#include "platform/db/connection.h"

namespace hostdbtest {

using platform::Variant;
using platform::db::BindValue;
using platform::db::Connection;
using platform::db::ResultSet;

// Today as the database dates it: the day alone.
inline platform::DateTime today() { return platform::DateTime::fromDate(QDate::currentDate()); }

// The statement a query object sends for the given lines.
inline QString lines(const QStringList& text) { return text.join(QLatin1Char('\n')); }

// The first column of the first row; Unassigned when there is no row.
inline Variant firstValue(Connection& db, const QString& sql, const std::vector<BindValue>& params = {})
{
    const ResultSet result = db.execute(sql, params);
    return result.rows.empty() ? Variant() : result.rows.front().front();
}

// The index of a result column by the name the database reports.
inline int column(const ResultSet& result, const QString& name)
{
    for (size_t i = 0; i < result.columns.size(); ++i) {
        if (result.columns[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace hostdbtest

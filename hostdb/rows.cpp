#include "hostdb/rows.h"

#include <stdexcept>

namespace hostdb::internal {

using platform::Variant;
using namespace platform::db;

FieldType bindTypeOf(const Variant& value)
{
    switch (value.kind()) {
    case Variant::Kind::Integer: return ftInteger;
    case Variant::Kind::Float: return ftFloat;
    case Variant::Kind::DateTime: return ftDateTime;
    case Variant::Kind::Text:
    case Variant::Kind::Null:
    case Variant::Kind::Unassigned: return ftString;
    }
    return ftString;
}

void insertRows(Connection& connection, const QString& table, const QStringList& columns,
                const std::vector<Row>& rows)
{
    QStringList markers;
    for (const QString& column : columns) markers << QLatin1Char(':') + column;
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QStringLiteral(", ")),
                                 markers.join(QStringLiteral(", ")));
    for (const Row& row : rows) {
        if (row.size() != static_cast<size_t>(columns.size()))
            throw std::logic_error("row of " + table.toStdString() + " does not match its columns");
        std::vector<BindValue> params;
        for (qsizetype i = 0; i < columns.size(); ++i)
            params.push_back({columns.at(i), bindTypeOf(row.at(i)), row.at(i)});
        connection.execute(sql, params);
    }
}

double nextId(Connection& connection, const QString& sequence)
{
    return static_cast<double>(connection.nextValue(sequence));
}

}  // namespace hostdb::internal

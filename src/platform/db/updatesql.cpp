#include "platform/db/updatesql.h"

#include "platform/db/errors.h"
#include "platform/db/param.h"
#include "platform/db/sqltokenizer.h"

namespace platform::db {

namespace {

const QString kOldPrefix = QStringLiteral("OLD_");

bool onlyComments(const QString& sql) {
    const auto tokens = dialect::tokenize(sql);
    return std::all_of(tokens.begin(), tokens.end(), [](const dialect::Token& t) { return t.isTrivia(); });
}

int columnIndex(const std::vector<ColumnInfo>& columns, const QString& name) {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

const QStringList& UpdateSQL::SQL(UpdateKind kind) const {
    switch (kind) {
        case UpdateKind::Modify: return ModifySQL;
        case UpdateKind::Insert: return InsertSQL;
        case UpdateKind::Delete: break;
    }
    return DeleteSQL;
}

void UpdateSQL::Apply(UpdateKind kind, Connection& connection, const std::vector<ColumnInfo>& columns,
                      const std::vector<Variant>& values, const std::vector<Variant>& oldValues) const {
    const QString sql = SQL(kind).join(QLatin1Char('\n'));
    if (sql.trimmed().isEmpty()) throw DatabaseError(QStringLiteral("No SQL statement available"));
    if (onlyComments(sql)) return;
    std::vector<BindValue> binds;
    for (const QString& name : parseParameterNames(sql)) {
        const bool old = name.startsWith(kOldPrefix, Qt::CaseInsensitive);
        int column = columnIndex(columns, name);
        if (column < 0 && old) column = columnIndex(columns, name.mid(kOldPrefix.size()));
        if (column < 0) throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
        const auto at = static_cast<size_t>(column);
        const bool useOld = old && columnIndex(columns, name) < 0;
        binds.push_back({name, columns[at].type, useOld ? oldValues.at(at) : values.at(at)});
    }
    connection.execute(sql, binds);
}

}  // namespace platform::db

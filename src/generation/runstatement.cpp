#include "generation/runstatement.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

void bindAll(platform::db::Query& query, const Binds& binds) {
    for (const Bind& b : binds) {
        platform::db::Param* p = query.Params().FindParam(b.name);
        if (!p) continue;
        p->setDataType(b.type);
        p->setValue(b.value);
    }
}

qint64 runStatement(const QString& alias, const QStringList& lines, const Binds& binds) {
    platform::db::Query query(alias);
    query.setSQL(lines);
    bindAll(query, binds);
    query.ExecSQL();
    return query.RowsAffected();
}

void committedTogether(const QString& alias, const std::function<void()>& statements) {
    platform::db::Connection& connection = *platform::db::Database::connectionOf(alias);
    const auto lock = connection.lock();
    connection.beginTransaction();
    try {
        statements();
    } catch (...) {
        try {
            connection.commit();
        } catch (...) {
            // The statement's own error tells more; the engine has undone what it could not keep.
        }
        throw;
    }
    connection.commit();
}

platform::Variant nullWhenZero(double value) {
    return value == 0 ? platform::Variant::null() : platform::Variant(value);
}

platform::Variant numberOrNull(const platform::Variant& value) {
    return value.isEmpty() ? platform::Variant::null() : platform::Variant(value.toNumber());
}

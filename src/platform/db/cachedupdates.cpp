#include "platform/core/exceptions.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace platform::db {

void Query::ApplyUpdates() {
    if (State() == DatasetState::Edit || State() == DatasetState::Insert) Post();
    if (!UpdatesPending()) return;
    if (!UpdateObject) throw Exception(QStringLiteral("Cached updates need an update object"));
    std::vector<ColumnInfo> columns;
    for (const auto& field : fields_) columns.push_back({field->FieldName(), field->DataType(), field->Size()});
    const auto connection = Database::connectionOf(DatabaseName());
    Transaction transaction(*connection);
    // Deletions first, so a key given up by a deleted row can be taken by another.
    for (const Row& row : deleted_) {
        const auto& old = row.status == Row::Status::Modified ? row.oldValues : row.values;
        UpdateObject->Apply(UpdateKind::Delete, *connection, columns, row.values, old);
    }
    for (const Row& row : rows_) {
        if (row.status == Row::Status::Modified) {
            UpdateObject->Apply(UpdateKind::Modify, *connection, columns, row.values, row.oldValues);
        }
    }
    const std::vector<Variant> noOldValues(columns.size(), Variant::null());
    for (const Row& row : rows_) {
        if (row.status == Row::Status::Inserted) {
            UpdateObject->Apply(UpdateKind::Insert, *connection, columns, row.values, noOldValues);
        }
    }
    transaction.commit();
}

}  // namespace platform::db

#pragma once

#include <QObject>
#include <functional>

#include "platform/core/variant.h"
#include "platform/ui/datasource.h"

namespace platform::ui {

// Binds a control to a field of the current row: shows the value whenever the row or the
// value changes, and writes what the operator types (putting the dataset into edit mode).
class FieldLink : public QObject {
    Q_OBJECT
public:
    FieldLink(QObject* control, std::function<void(const platform::Variant&)> show);

    void bind(DataSource* source, const QString& fieldName);
    platform::db::Field* field() const;
    // Writes the value into the current row; false when the dataset cannot be edited.
    bool write(const platform::Variant& value);
    void refresh();

private:
    DataSource* source_ = nullptr;
    QString fieldName_;
    std::function<void(const platform::Variant&)> show_;
    bool writing_ = false;
};

}  // namespace platform::ui

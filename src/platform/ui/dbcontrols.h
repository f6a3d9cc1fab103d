#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "platform/core/datetime.h"
#include "platform/ui/fieldlink.h"

namespace platform::ui {

// A line editor on a field of the current row.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    void setDataField(DataSource* source, const QString& fieldName) { link_->bind(source, fieldName); }

private:
    FieldLink* link_;
};

// A drop-down list (or editable list) on a field of the current row.
class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);
    void setDataField(DataSource* source, const QString& fieldName) { link_->bind(source, fieldName); }

private:
    FieldLink* link_;
    bool showing_ = false;
};

// A date editor with a calendar drop-down, the short date form and no time of day.
// EditValueChanged reports the operator's changes, not the program's. Bound to a field,
// it shows the current row's date (blank for none) and writes the date the operator sets.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    platform::DateTime Date() const;
    void setDate(platform::DateTime value);
    void setDataField(DataSource* source, const QString& fieldName);

signals:
    void EditValueChanged();

private:
    FieldLink* link_ = nullptr;
    bool setting_ = false;
};

}  // namespace platform::ui

/*
 * Ties line, list and date editors to a dataset field through a FieldLink that each control owns
 * as its child. Values come in through the link's callback and go out through its write. To keep
 * the first from setting off the second, the line editor listens to textEdited only, and the other
 * two raise a flag while they are being set.
 */
#include "platform/ui/dbcontrols.h"

#include "platform/ui/guard.h"

namespace platform::ui {

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent), link_(new FieldLink(this, [this](const platform::Variant& v) {
          // setText moves the cursor to the end, so equal text is left alone.
          if (text() != v.toText()) setText(v.toText());
      })) {
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { link_->write(text); });
}

DBComboBox::DBComboBox(QWidget* parent)
    : QComboBox(parent), link_(new FieldLink(this, [this](const platform::Variant& v) {
          showing_ = true;
          const QString text = v.toText().trimmed();
          if (isEditable()) {
              setEditText(text);
          } else {
              // findText gives -1 for a value not in the list, which leaves nothing selected.
              setCurrentIndex(findText(text));
          }
          showing_ = false;
      })) {
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!showing_) link_->write(text);
    });
}

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (setting_) return;
        if (link_ && date() != minimumDate()) link_->write(Date());
        guarded(this, [this] { emit EditValueChanged(); });
    });
}

void DateEdit::setDataField(DataSource* source, const QString& fieldName) {
    if (!link_) {
        // The earliest date stands for an empty field and shows as a blank.
        setSpecialValueText(QStringLiteral(" "));
        link_ = new FieldLink(this, [this](const platform::Variant& v) {
            setting_ = true;
            QDateEdit::setDate(v.isEmpty() ? minimumDate() : v.toDateTime().date());
            setting_ = false;
        });
    }
    link_->bind(source, fieldName);
}

platform::DateTime DateEdit::Date() const { return platform::DateTime::fromDate(date()); }

void DateEdit::setDate(platform::DateTime value) {
    // With the flag up, dateChanged returns early, so a date set here is not written to a bound
    // field.
    setting_ = true;
    QDateEdit::setDate(value.date());
    setting_ = false;
}

}  // namespace platform::ui

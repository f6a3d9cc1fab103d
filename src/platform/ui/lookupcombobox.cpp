#include "platform/ui/lookupcombobox.h"

#include <utility>

#include "platform/ui/guard.h"

namespace platform::ui {

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, &DBLookupComboBox::chosen);
}

void DBLookupComboBox::setListSource(DataSource* source) {
    if (source_) source_->disconnect(this);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::reset, this, &DBLookupComboBox::reload);
        connect(source_, &DataSource::rowChanged, this, &DBLookupComboBox::reload);
        connect(source_, &DataSource::rowRemoved, this, &DBLookupComboBox::reload);
    }
    reload();
}

// Rows are read by position, so the list dataset's cursor does not move.
void DBLookupComboBox::reload() {
    const platform::Variant key = KeyValue();
    loading_ = true;
    clear();
    keys_.clear();
    platform::db::Dataset* d = source_ ? source_->DataSet() : nullptr;
    if (d && d->Active()) {
        platform::db::Field* keyField = d->FindField(KeyField);
        platform::db::Field* listField = d->FindField(ListField);
        for (int row = 0; keyField && listField && row < d->RecordCount(); ++row) {
            keys_.push_back(d->viewValue(row, keyField->Index()));
            addItem(d->viewValue(row, listField->Index()).toText());
        }
    }
    loading_ = false;
    setKeyValue(key);
}

platform::Variant DBLookupComboBox::KeyValue() const {
    const int index = currentIndex();
    return index >= 0 && index < static_cast<int>(keys_.size()) ? keys_[static_cast<size_t>(index)]
                                                                 : platform::Variant::null();
}

void DBLookupComboBox::setKeyValue(const platform::Variant& key) {
    int found = -1;
    for (size_t i = 0; found < 0 && i < keys_.size() && !key.isEmpty(); ++i) {
        if (keys_[i].toText() == key.toText()) found = static_cast<int>(i);
    }
    loading_ = true;
    setCurrentIndex(found);
    loading_ = false;
}

void DBLookupComboBox::chosen(int index) {
    if (loading_ || index < 0 || !source_ || !source_->DataSet()) return;
    guarded(this, [&] {
        source_->DataSet()->Locate(KeyField, keys_[static_cast<size_t>(index)]);
        if (!popupOpen_ && !closing_) emit chosenWithoutList();
    });
}

void DBLookupComboBox::showPopup() {
    popupOpen_ = true;
    QComboBox::showPopup();
}

void DBLookupComboBox::hidePopup() {
    QComboBox::hidePopup();
    if (!std::exchange(popupOpen_, false)) return;
    closing_ = true;
    // The list hides before the entry clicked in it is chosen: report once it is.
    QMetaObject::invokeMethod(
        this,
        [this] {
            closing_ = false;
            guarded(this, [this] { emit closeUp(); });
        },
        Qt::QueuedConnection);
}

}  // namespace platform::ui

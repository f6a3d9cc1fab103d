/*
 * Carries values between one control and one field of the current row. The signals connected in
 * bind all lead to refresh, which looks the field up by name and hands its value to the control's
 * callback. write goes the other way and silences refresh while it runs.
 */
#include "platform/ui/fieldlink.h"

#include "platform/ui/guard.h"

namespace platform::ui {

FieldLink::FieldLink(QObject* control, std::function<void(const platform::Variant&)> show)
    : QObject(control), show_(std::move(show)) {}

void FieldLink::bind(DataSource* source, const QString& fieldName) {
    if (source_) source_->disconnect(this);
    source_ = source;
    fieldName_ = fieldName;
    if (source_) {
        for (auto signal : {&DataSource::reset, &DataSource::scrolled, &DataSource::stateChanged}) {
            connect(source_, signal, this, &FieldLink::refresh);
        }
        connect(source_, &DataSource::fieldChanged, this, &FieldLink::refresh);
        connect(source_, &DataSource::rowChanged, this, &FieldLink::refresh);
    }
    refresh();
}

platform::db::Field* FieldLink::field() const {
    platform::db::Dataset* d = source_ ? source_->DataSet() : nullptr;
    return d && d->Active() ? d->FindField(fieldName_) : nullptr;
}

void FieldLink::refresh() {
    // Signals set off by write's own startEdit or setValue end here, so the control is not set
    // again in the middle of typing.
    if (writing_) return;
    platform::db::Field* f = field();
    const bool row = f && source_->DataSet()->viewRowCount() > 0;
    // A missing source, an inactive dataset, a field not found and an empty view all show as null.
    show_(row ? f->Value() : platform::Variant::null());
}

bool FieldLink::write(const platform::Variant& value) {
    bool written = false;
    writing_ = true;
    guarded(this, [&] {
        platform::db::Field* f = field();
        if (!f || !source_->startEdit()) return;
        f->setValue(value);
        written = true;
    });
    writing_ = false;
    // A row that cannot be edited shows its value again instead of what was typed.
    if (!written) refresh();
    return written;
}

}  // namespace platform::ui

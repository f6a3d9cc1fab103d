/*
 * Relays one dataset's change notifications as Qt signals, so controls connect here and stay
 * connected while the dataset behind them is swapped. A swap ends in reset, which tells them to
 * read everything anew. startEdit is the gate a control passes before it writes a value.
 */
#include "platform/ui/datasource.h"

#include "platform/ui/guard.h"

namespace platform::ui {

using platform::db::DatasetChange;
using platform::db::DatasetState;

DataSource::DataSource(QObject* parent) : QObject(parent) {}

// The listener captures this, so it has to be removed while the dataset still lives.
DataSource::~DataSource() { setDataSet(nullptr); }

void DataSource::setDataSet(platform::db::Dataset* dataset) {
    if (dataset_ == dataset) return;
    if (dataset_) dataset_->removeListener(listener_);
    dataset_ = dataset;
    if (dataset_) listener_ = dataset_->addListener([this](DatasetChange c, int where) { changed(c, where); });
    emit reset();
}

bool DataSource::startEdit() {
    if (!dataset_ || !dataset_->Active()) return false;
    // A dataset already in another state than Browse counts as ready, even with AutoEdit off.
    if (dataset_->State() != DatasetState::Browse) return true;
    if (!AutoEdit) return false;
    dataset_->Edit();
    return true;
}

void DataSource::changed(DatasetChange change, int where) {
    switch (change) {
        case DatasetChange::Reset: emit reset(); break;
        case DatasetChange::Scrolled: emit scrolled(); break;
        case DatasetChange::State:
            emit stateChanged();
            if (OnStateChange) guarded(this, [this] { OnStateChange(*this); });
            break;
        case DatasetChange::FieldValue: emit fieldChanged(where); break;
        case DatasetChange::RowInserted: emit rowInserted(where); break;
        case DatasetChange::RowRemoved: emit rowRemoved(where); break;
        case DatasetChange::RowChanged: emit rowChanged(where); break;
    }
}

}  // namespace platform::ui

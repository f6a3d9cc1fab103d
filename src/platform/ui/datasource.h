#pragma once

#include <QObject>
#include <functional>

#include "platform/db/dataset.h"

namespace platform::ui {

// Links a dataset to the controls that show it: they hear of its changes through these
// signals and never through the dataset's own events, which belong to its window.
// Declare the dataset before its data source, so the source goes first.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    platform::db::Dataset* DataSet() const { return dataset_; }
    void setDataSet(platform::db::Dataset* dataset);

    // Typing into a bound control puts the dataset into edit mode by itself.
    bool AutoEdit = true;
    // The window's handler of state changes (browse, edit, insert).
    std::function<void(DataSource&)> OnStateChange;

    // Puts the dataset into edit mode when it browses and AutoEdit allows it.
    bool startEdit();

signals:
    void reset();
    void scrolled();
    void stateChanged();
    void fieldChanged(int field);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);

private:
    void changed(platform::db::DatasetChange change, int where);

    platform::db::Dataset* dataset_ = nullptr;
    int listener_ = 0;
};

}  // namespace platform::ui

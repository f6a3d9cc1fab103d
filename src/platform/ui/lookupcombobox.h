#pragma once

#include <QComboBox>

#include "platform/core/variant.h"
#include "platform/ui/datasource.h"

namespace platform::ui {

// A list of the rows of a list dataset: shows ListField, stands for KeyField. Choosing
// an entry moves the list dataset to its row; closing the list is reported after that.
class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    void setListSource(DataSource* source);
    QString KeyField;
    QString ListField;

    platform::Variant KeyValue() const;
    // Shows the first entry of that key (none when no row has it); the list dataset stays.
    void setKeyValue(const platform::Variant& key);

    void showPopup() override;
    // Reports closeUp when the list was open (hiding the control with its window closes
    // no list), once the event that closed it is handled and the entry it chose applied.
    void hidePopup() override;

signals:
    void closeUp();
    // Another entry was chosen with the list closed (arrow keys, typing, the wheel),
    // once the list dataset stands on its row.
    void chosenWithoutList();

private:
    void reload();
    void chosen(int index);

    DataSource* source_ = nullptr;
    std::vector<platform::Variant> keys_;
    bool loading_ = false;
    bool popupOpen_ = false;
    // From the list's hiding until its closeUp is reported: a choice then is the list's.
    bool closing_ = false;
};

}  // namespace platform::ui

#pragma once

#include <QWidget>
#include <map>

#include "platform/ui/datasource.h"

class QToolButton;

namespace platform::ui {

enum class NavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel };

// Asks the operator whether to delete the current row; true for yes.
bool ConfirmRecordDelete();

// Buttons that move through a dataset and change its rows; each is enabled only when
// its action makes sense in the dataset's state.
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DBNavigator(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    void setVisibleButtons(std::initializer_list<NavigateBtn> buttons);
    // Deleting asks the operator first.
    bool ConfirmDelete = true;
    void BtnClick(NavigateBtn button);
    QToolButton* button(NavigateBtn button) const { return buttons_.at(button); }

private:
    void updateButtons();

    DataSource* source_ = nullptr;
    std::map<NavigateBtn, QToolButton*> buttons_;
};

}  // namespace platform::ui

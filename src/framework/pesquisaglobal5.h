#pragma once

#include "framework/columnsearchdialog.h"

class QToolButton;

// Lookup with an optional order column; ROWID stays out of sight but counts as a
// column, and a search that finds one row picks it.
class TF_PesquisaGlobal5 : public ColumnSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* owner = nullptr);

    QToolButton* B_Localiza;  // in the tool bar, enabled while there is text to search

    platform::Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                           const QString& OrderField);

protected:
    QWidget* searchButton() const override;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

#pragma once

#include "framework/columnsearchdialog.h"

class QToolButton;

// Lookup over a wrapped statement; the search button sits in the search panel.
class TF_PesquisaGlobal2 : public ColumnSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* owner = nullptr);

    QToolButton* B_Pesquisa;

    platform::Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

protected:
    QWidget* searchButton() const override;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

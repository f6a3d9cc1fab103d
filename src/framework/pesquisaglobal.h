#pragma once

#include <vector>

#include "framework/lookupdialog.h"

class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

// Lookup over the caller's own statement, which the caller puts into Query; in word
// search mode that statement carries the string parameter WordSearch, which the search
// fills with the typed text as a pattern. Keeps every column of the chosen row.
class TF_PesquisaGlobal : public LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* owner = nullptr);

    QFrame* Panel1;
    QLabel* Label1;  // "Modo de Pesquisa:"
    QLineEdit* Word_Search;
    QRadioButton *RadioConteudo, *RadioIniciado, *RadioFinalizado;
    QToolButton* B_Pesquisa;
    std::vector<platform::Variant> Results;

    // Column ResultField of the chosen row (every column into Results), or null.
    platform::Variant Open();
    // Column `index` (1-based) of the last chosen row.
    platform::Variant GetResults(int index) const;

    void Search() override;
    void TitleClick(platform::ui::GridColumn* column) override;

protected:
    void FormShow() override;

private:
    void setPattern();
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;

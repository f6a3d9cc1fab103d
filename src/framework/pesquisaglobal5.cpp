/*
 * Configures the shared column search dialog with a fixed opening position, a search button in the
 * tool bar and an optional order column that Open hands on to run.
 */
#include "framework/pesquisaglobal5.h"

#include <QToolButton>

#include "framework/searchpanel.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

using Zone = LookupDialog::Zone;
using KeyAction = LookupDialog::KeyAction;

// Enter searches only from the search text; from another control of the search panel the general
// rule applies and it confirms.
ColumnSearchDialog::Behaviour behaviour() {
    return {{"F_PesquisaGlobal5",
             {540, 438},
             QPoint(192, 107),
             "&Localizar",
             true,
             LookupDialog::withKeysAnywhere({{Qt::Key_Return, Zone::SearchText, KeyAction::SearchThenGrid}})},
            54,
            {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"},
            true,
            true};
}

}  // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* owner) : ColumnSearchDialog(behaviour(), owner) {
    B_Localiza = addLocalizaButton(Panel1->Word_Search);
}

platform::Variant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                           pgStyle Style, const QString& OrderField) {
    return run(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

QWidget* TF_PesquisaGlobal5::searchButton() const { return B_Localiza; }

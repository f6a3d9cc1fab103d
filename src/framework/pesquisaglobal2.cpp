/*
 * Configures the shared column search dialog for use without an order column: it supplies the
 * window shape, keys and operator list, places the search button in the search panel, and passes
 * Open on to run.
 */
#include "framework/pesquisaglobal2.h"

#include <QGridLayout>
#include <QToolButton>

#include "framework/searchpanel.h"
#include "platform/ui/guard.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

namespace {

using Zone = LookupDialog::Zone;
using KeyAction = LookupDialog::KeyAction;

// Enter searches from the search text or elsewhere in the panel and confirms from other places.
// The operator list opens with Contendo, whereas TF_PesquisaGlobal5 opens with Iniciado, so a
// position means a different operator in each.
ColumnSearchDialog::Behaviour behaviour() {
    return {{"F_PesquisaGlobal2",
             {705, 440},
             std::nullopt,
             "&Pesquisar",
             true,
             LookupDialog::withKeysAnywhere({{Qt::Key_Return, Zone::SearchText, KeyAction::SearchThenGrid},
                                            {Qt::Key_Return, Zone::SearchPanel, KeyAction::SearchThenGrid}})},
            51,
            {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"},
            false,
            false};
}

}  // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* owner) : ColumnSearchDialog(behaviour(), owner) {
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    Panel1->grid()->addWidget(B_Pesquisa, 1, 2, Qt::AlignLeft);
    connect(B_Pesquisa, &QToolButton::clicked, this, [this] { platform::ui::guarded(this, [this] { Search(); }); });
    addSearchMenu(Panel1, QStringLiteral("&Localizar"));
}

platform::Variant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                           pgStyle Style) {
    // The empty last argument is the order column, which this dialog does not offer.
    return run(SQL, ResultField, DefaultField, DefaultOperator, Style, {});
}

QWidget* TF_PesquisaGlobal2::searchButton() const { return B_Pesquisa; }

#pragma once

#include <memory>

#include "framework/entrygrid5.h"
#include "platform/db/query.h"

class QLabel;

namespace platform::ui {
class GridColumn;
class GridTableView;
}  // namespace platform::ui
namespace preetiqueta {
class HandOverPace;
class PrintOrder;
}

// Quantity pre-labels, tied to no product: rows of a piece count and a number of labels,
// one label request per row on the line's quantity layout. Nothing is stored; the rows
// live in the window's cache only.
class TF_PreEtiquetaQuantidade : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_PreEtiquetaQuantidade(QWidget* owner = nullptr);
    ~TF_PreEtiquetaQuantidade() override;

    platform::ui::GridTableView* cxGrid1DBTableView1;
    platform::ui::GridColumn *cxGrid1DBTableView1Column1, *cxGrid1DBTableView1Column2, *cxGrid1DBTableView1Column3;
    platform::db::Query Q_Layout{QStringLiteral("Data_Base")};
    // Says why printing waits while a row is being typed.
    QLabel* rowHint;

    void FormShow() override;
    void FormClose() override;
    void limparClausula();
    void MainTableAfterInsert();
    void MainTableBeforePost();
    void DS_MainTableStateChange();
    void B_PrintClick() override;
    // Hands one label request for the current row to a generation worker; false when
    // the layout is inactive or anything failed.
    bool enviarImpressao(int QtdePecas, int qtdGerar, double id_layout);
    void imprimeEtiquetas();

private:
    // A row whose label did not go out reads "Falha no envio".
    void marcarFalha(int linha);

    std::unique_ptr<preetiqueta::PrintOrder> printOrder_;
    // The row being handed over.
    int linhaAtual_ = 0;
    // Paces the order being handed over; none otherwise.
    preetiqueta::HandOverPace* pace_ = nullptr;
};

extern TF_PreEtiquetaQuantidade* F_PreEtiquetaQuantidade;

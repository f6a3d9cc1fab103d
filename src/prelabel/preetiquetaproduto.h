#pragma once

#include <memory>
#include <vector>

#include "framework/entrygrid5.h"
#include "platform/db/query.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class DateEdit;
class DBLookupComboBox;
}  // namespace platform::ui

struct TEtiqueta;
class PrintRun;
namespace labeljournal {
struct Unconfirmed;
}
namespace preetiqueta {
class HandOverPace;
class PrintOrder;
}

// Pre-labels for the products of a line's production programme of one day: one stored
// pre-label row and one label request per label. The line's settings are read from the
// main window's current line whenever they matter.
class TF_PreEtiquetaProduto : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_PreEtiquetaProduto(QWidget* owner = nullptr);
    ~TF_PreEtiquetaProduto() override;

    QFrame* pnlProgramacao;
    QFrame* pnlBottomSelecao;
    QToolButton *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao;
    platform::ui::GridTableView* cxGrid1DBTableView1;
    platform::ui::GridColumn *cxGrid1DBTableView1Column1, *cxGrid1DBTableView1Column2, *cxGrid1DBTableView1Column3,
        *cxGrid1DBTableView1Column4, *cxGrid1DBTableView1Column5, *cxGrid1DBTableView1Column6,
        *cxGrid1DBTableView1Column7, *cxGrid1DBTableView1Column11, *cxGrid1DBTableView1Column8,
        *cxGrid1DBTableView1GERAR, *cxGrid1DBTableView1Column10;
    platform::db::Query Q_Layout;
    QFrame* pnQuantidadePecas;
    platform::ui::GridTableView* view_QtdePecas;
    QLabel* Panel2;
    platform::db::Query Q_QtdePecas;
    platform::ui::DataSource* DS_QtdePecas;
    platform::db::UpdateSQL Up_QtdePecas;
    platform::ui::GridColumn *view_QtdePecasQUANTIDADE_PECAS, *view_QtdePecasQUANTIDADE_ETIQUETAS;
    QFrame* pnlRigth;
    QPushButton *btnAdicionar, *btnExcluir;
    QFrame *pnlTop, *pnlBottom;
    QLabel* Label6;
    platform::ui::DateEdit* cxDateEdit1;
    QLabel *Label1, *Label2;
    QLineEdit* edtmargem;
    QFrame* pnlClient;
    QToolButton* btnatualizar;
    platform::db::Query Q_OP;
    platform::ui::DataSource* DS_OP;
    QLabel* lblOrdemProducao;
    platform::ui::DBLookupComboBox* cbmOrdemProducao;
    // False while a date change is applied: no piece rows are loaded on scrolling then.
    bool vAtualiza = false;

    void setLinhaProducao(double idLinhaProducao);

    void FormShow() override;
    void FormClose() override;
    void FormDestroy() override;
    void MainTableAfterOpen() override;
    void B_PrintClick() override;
    void btnatualizarClick();
    void cxDateEdit1PropertiesEditValueChanged();
    void MainTableAfterScroll();
    void Q_OPAfterScroll() {}
    void Q_QtdePecasNewRecord();
    void Q_QtdePecasBeforePost();
    void Q_QtdePecasAfterPost();
    void Q_QtdePecasAfterDelete();
    void Q_QtdePecasAfterOpen();
    void btnAdicionarClick();
    void btnExcluirClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void view_QtdePecasCustomDrawCell(platform::ui::CellDraw& cell);

    void atualizarProdutos();
    void carregarQuantidadePecas();
    void totalizarEtiquetas();
    void imprimeEtiquetas();
    void enviarImpressao();
    double gerarEtiqueta();

private:
    void buildToolBar();
    void buildProgrammePanel();
    void buildProductGrid();
    void buildPieceGrid();
    void bindStatements();
    // Sets the tick of every product the grid shows, from the tick it has.
    void marcarProdutos(int (*novaMarca)(int marca));
    void aplicarQuantidadePecas();
    void enviarEtiqueta(int quantidadePecas);
    TEtiqueta novaEtiqueta(double idPreEtiqueta, int quantidadePecas);
    platform::Variant ordemEscolhida() const;
    void reabrirQtdePecas();
    // A label that did not go out: its row is deleted and the product's count lowered.
    void desfazerEtiqueta(double idPreEtiqueta, double sequencialProduto);
    // Lists this station's pre-labels never confirmed printed for printing now or taking
    // back.
    void offerUnconfirmed(const std::vector<labeljournal::Unconfirmed>& rows);
    void reprint(const std::vector<labeljournal::Unconfirmed>& rows);

    std::unique_ptr<preetiqueta::PrintOrder> printOrder_;
    // Paces the order being handed over; none otherwise.
    preetiqueta::HandOverPace* pace_ = nullptr;
};

extern TF_PreEtiquetaProduto* F_PreEtiquetaProduto;

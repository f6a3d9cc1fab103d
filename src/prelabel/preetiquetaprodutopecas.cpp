// The piece rows of the by-product window: pieces per box and labels per piece count,
// kept per product and programme day.
#include <QPushButton>
#include <QTableView>

#include "host/sharedroutines.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/messagebox.h"
#include "prelabel/linhaescolhida.h"
#include "prelabel/preetiquetaproduto.h"
#include "prelabel/preetiquetaprodutostatements.h"

using platform::db::Query;
namespace sql = preetiquetaproduto;

namespace {

// Binds the product and the programme day (date only) of a piece statement.
void bindProdutoDia(Query& query, double sequencialProduto, platform::DateTime dia) {
    query.ParamByName(QStringLiteral("sequencial_produto")).setAsFloat(sequencialProduto);
    query.ParamByName(QStringLiteral("data_programacao")).setAsDate(dia);
}

void executar(const QStringList& statement, double sequencialProduto, platform::DateTime dia) {
    Query query(kDataBase);
    query.setSQL(statement);
    bindProdutoDia(query, sequencialProduto, dia);
    query.ExecSQL();
}

}  // namespace

void TF_PreEtiquetaProduto::reabrirQtdePecas() {
    Q_QtdePecas.Close();
    bindProdutoDia(Q_QtdePecas, MainTable.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).AsFloat(),
                   cxDateEdit1->Date());
    Q_QtdePecas.Open();
}

void TF_PreEtiquetaProduto::carregarQuantidadePecas() {
    if (!vAtualiza || !MainTable.Active() || MainTable.IsEmpty() || !preetiquetaproduto::modoPecas()) return;
    const double produto = MainTable.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).AsFloat();
    if (static_cast<qint64>(produto) < 1) return;
    reabrirQtdePecas();
    if (Q_QtdePecas.IsEmpty()) {
        executar(sql::copiarQuantidadePecas(), produto, cxDateEdit1->Date());
        reabrirQtdePecas();
    }
    executar(sql::zerarEtiquetasOutrosDias(), produto, cxDateEdit1->Date());
}

// The rows are read where they stand: the piece grid keeps its row and cell, so a Tab
// that posted a cell still moves on to the next one.
void TF_PreEtiquetaProduto::totalizarEtiquetas() {
    if (!MainTable.Active() || MainTable.IsEmpty() || !Q_QtdePecas.Active() || Q_QtdePecas.IsEmpty()) return;
    const int etiquetas = Q_QtdePecas.FieldByName(QStringLiteral("QUANTIDADE_ETIQUETAS")).Index();
    double total = 0;
    for (int row = 0; row < Q_QtdePecas.viewRowCount(); ++row) {
        const platform::Variant v = Q_QtdePecas.viewValue(row, etiquetas);
        if (!v.isEmpty()) total += v.toNumber();
    }
    MainTable.Edit();
    MainTable.FieldByName(cxGrid1DBTableView1GERAR->FieldName()).setAsFloat(total);
}

void TF_PreEtiquetaProduto::Q_QtdePecasNewRecord() {
    Q_QtdePecas.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO"))
        .setValue(MainTable.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).Value());
    Q_QtdePecas.FieldByName(QStringLiteral("DATA_PROGRAMACAO")).setAsDateTime(cxDateEdit1->Date());
    Q_QtdePecas.FieldByName(QStringLiteral("QUANTIDADE_PECAS")).setAsInteger(0);
}

// Every post takes a new key; the update statement finds an edited row by its old one.
void TF_PreEtiquetaProduto::Q_QtdePecasBeforePost() {
    Q_QtdePecas.FieldByName(QStringLiteral("ID_PRODUTO_PECAS"))
        .setAsFloat(ProximaSequencia(QStringLiteral("KORVA_PCP.SQ_PRODUTO_PECAS")));
}

void TF_PreEtiquetaProduto::Q_QtdePecasAfterPost() { aplicarQuantidadePecas(); }
void TF_PreEtiquetaProduto::Q_QtdePecasAfterDelete() { aplicarQuantidadePecas(); }

void TF_PreEtiquetaProduto::aplicarQuantidadePecas() {
    Q_QtdePecas.ApplyUpdates();
    Q_QtdePecas.CommitUpdates();
    totalizarEtiquetas();
}

void TF_PreEtiquetaProduto::Q_QtdePecasAfterOpen() {
    btnExcluir->setEnabled(MainTable.Active() && !MainTable.IsEmpty() && !Q_QtdePecas.IsEmpty());
}

void TF_PreEtiquetaProduto::btnAdicionarClick() {
    btnExcluir->setEnabled(true);
    btnAdicionar->setEnabled(true);
    view_QtdePecas->table().setFocus();  // the cells take the keys, not the grid's frame
    view_QtdePecas->setFocusedColumn(view_QtdePecasQUANTIDADE_PECAS);
    Q_QtdePecas.Append();
}

void TF_PreEtiquetaProduto::btnExcluirClick() {
    using platform::ui::MsgDlgBtn;
    if (platform::ui::MessageDlg(QStringLiteral("Deseja excluir o registro?"), platform::ui::MsgDlgType::mtInformation,
                                 {MsgDlgBtn::mbYes, MsgDlgBtn::mbNo}) == platform::ui::mrYes) {
        Q_QtdePecas.Delete();
    }
    btnExcluir->setEnabled(Q_QtdePecas.Active() && !Q_QtdePecas.IsEmpty());
    btnAdicionar->setEnabled(MainTable.Active() && !MainTable.IsEmpty());
}

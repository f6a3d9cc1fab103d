/*
 * Takes rows of a piece count and a label count typed into a grid, and turns each row into one
 * print request. FormShow empties the scratch table and opens a blank row; the dataset handlers
 * set its starting values, refuse incomplete rows and hold the print button back while one is
 * being typed. On printing, imprimeEtiquetas walks the rows and enviarImpressao hands each to the
 * current print order under pace_, which is set for that walk. Labels can fail after the walk has
 * moved on, so each request carries its row number and marcarFalha uses it to correct the row's
 * status.
 */
#include "prelabel/preetiquetaquantidade.h"

#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "generation/printrun.h"
#include "platform/core/exceptions.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "prelabel/handoverpace.h"
#include "prelabel/pedidopreetiqueta.h"
#include "prelabel/preetiqueta.h"
#include "prelabel/prelabelgridlook.h"
#include "prelabel/printerstatus.h"
#include "prelabel/printorder.h"

TF_PreEtiquetaQuantidade* F_PreEtiquetaQuantidade = nullptr;

using platform::ui::MessageDlg;
using platform::ui::MsgDlgBtn;
using platform::ui::MsgDlgType;

namespace {

// Values of the situacao field, shown in the Status column. "Enviado" means the request was handed
// over, not that paper came out; the failure text can still replace it later.
const QString kNaoEnviado = QStringLiteral("Não enviado");
const QString kEnviado = QStringLiteral("Enviado");
const QString kFalha = QStringLiteral("Falha no envio");
// Portuguese, Spanish, English; the captions it names read the same in every language.
const QStringList kLinhaEmDigitacao = {
    QStringLiteral("Linha em digitação: preencha Número Peças e Gerar, ou tecle Esc para descartá-la. "
                   "Imprimir só é liberado sem linha em digitação."),
    QStringLiteral("Línea en edición: complete Número Peças y Gerar, o pulse Esc para descartarla. "
                   "Imprimir solo se habilita sin línea en edición."),
    QStringLiteral("Row being typed: fill in Número Peças and Gerar, or press Esc to drop it. "
                   "Imprimir is enabled only with no row being typed."),
};

QString texto(platform::db::Dataset& d, const char* campo) { return d.FieldByName(QLatin1String(campo)).AsString(); }

}  // namespace

TF_PreEtiquetaQuantidade::TF_PreEtiquetaQuantidade(QWidget* owner) : TF_EntryGrid5(owner) {
    setObjectName(QStringLiteral("F_PreEtiquetaQuantidade"));
    // gerar is a constant zero and situacao is an alias of caracter, so the result set has the
    // four field names that the handlers and the grid columns use.
    setWindowTitle(QStringLiteral("Pré Etiqueta Quantidade"));
    // The host's scratch table only lends the rows their columns; the rows stay here.
    MainTable.setSQL({QStringLiteral("select numero,"), QStringLiteral("       chave,"),
                      QStringLiteral("       0 gerar,"), QStringLiteral("       caracter situacao "),
                      QStringLiteral("  from korva.clausula_in t")});
    UPD_MainTable.InsertSQL = {QStringLiteral("insert into korva.clausula_in("), QStringLiteral("  numero, chave, situacao, gerar)"),
                               QStringLiteral("values ("), QStringLiteral("  :numero, :chave, :situacao, :gerar)")};
    MainTable.AfterInsert = [this](platform::db::Dataset&) { MainTableAfterInsert(); };
    MainTable.BeforePost = [this](platform::db::Dataset&) { MainTableBeforePost(); };
    DS_MainTable->OnStateChange = [this](platform::ui::DataSource&) { DS_MainTableStateChange(); };
    Q_Layout.setSQL(preetiqueta::layoutStatement());
    // The layout id travels as a double. The parameter is looked up by name in the statement, so
    // this has to follow setSQL.
    Q_Layout.ParamByName(QStringLiteral("id_layout_exp")).setDataType(platform::db::ftFloat);

    cxGrid1DBTableView1 = new platform::ui::GridTableView(ClientArea());
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    // Pairs each column pointer of the class with its caption and field. The order matters: the
    // loop numbers the object names from 1, so the first entry becomes cxGrid1DBTableView1Column1
    // and must point to the member of that name. The calls after the loop rely on the three
    // pointers being set.
    const struct {
        platform::ui::GridColumn* TF_PreEtiquetaQuantidade::*member;
        const char* caption;
        const char* field;
    } colunas[] = {
        {&TF_PreEtiquetaQuantidade::cxGrid1DBTableView1Column1, "Número Peças", "NUMERO"},
        {&TF_PreEtiquetaQuantidade::cxGrid1DBTableView1Column2, "Gerar", "GERAR"},
        {&TF_PreEtiquetaQuantidade::cxGrid1DBTableView1Column3, "Status", "SITUACAO"},
    };
    int i = 0;
    for (const auto& c : colunas) {
        auto* column = cxGrid1DBTableView1->CreateColumn(QStringLiteral("cxGrid1DBTableView1Column%1").arg(++i));
        column->setCaption(QString::fromUtf8(c.caption));
        column->setFieldName(QLatin1String(c.field));
        this->*c.member = column;
    }
    cxGrid1DBTableView1Column1->setDisplayFormat(QStringLiteral(",0"));
    cxGrid1DBTableView1Column2->setDisplayFormat(QStringLiteral(",0"));
    cxGrid1DBTableView1Column2->setContentColor(prelabel::kEditableColumnColor);
    // The status is written by the code, so the operator can neither edit it nor land on it while
    // moving through the cells with Enter.
    cxGrid1DBTableView1Column3->setReadOnly(true);
    cxGrid1DBTableView1Column3->setFocusing(false);
    prelabel::applyGridLook(*cxGrid1DBTableView1);
    cxGrid1DBTableView1->setEditing(true);
    cxGrid1DBTableView1->setImmediatePost(true);
    cxGrid1DBTableView1->setAppending(true);
    cxGrid1DBTableView1->setGoToNextCellOnEnter(true);
    cxGrid1DBTableView1->setDataSource(DS_MainTable);
    rowHint = new QLabel(ClientArea());
    rowHint->setObjectName(QStringLiteral("rowHint"));
    rowHint->setWordWrap(true);
    rowHint->setContentsMargins(4, 2, 4, 2);
    rowHint->hide();
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1DBTableView1);
    layout->addWidget(rowHint);
    resize(420, 360);
    printOrder_ = std::make_unique<preetiqueta::PrintOrder>(this);

    // The caption and title of this window have no translation: they read the same in
    // every language.
    siLang_F_EntryGrid5->addProperty(this, "windowTitle", {QStringLiteral("Pré Etiqueta Quantidade")});
    siLang_F_EntryGrid5->addProperty(B_Print, "text", {QStringLiteral("&Imprimir")});
    siLang_F_EntryGrid5->addProperty(rowHint, "text", kLinhaEmDigitacao);
}

// Defined here, where PrintOrder is a complete type; the header only forward-declares it, and
// unique_ptr cannot delete an incomplete type.
TF_PreEtiquetaQuantidade::~TF_PreEtiquetaQuantidade() = default;

// Starts each showing with an empty grid. The scratch table is cleared before the query is
// reopened, or leftover rows would be read back in. Insert comes last because it needs the open
// dataset; it also takes the dataset out of Browse, so the print button enabled above goes off
// again until the first row is posted.
void TF_PreEtiquetaQuantidade::FormShow() {
    TF_EntryGrid5::FormShow();
    for (QToolButton* b : {B_Novo, B_Altera, B_Exclui, B_Filtro, B_Localiza}) b->hide();
    B_Print->setEnabled(true);
    ToolBar1->repaint();
    limparClausula();
    MainTable.Close();
    MainTable.Open();
    MainTable.Insert();
    cxGrid1DBTableView1->setFocusedColumn(cxGrid1DBTableView1Column1);
    cxGrid1DBTableView1->table().setFocus();
}

void TF_PreEtiquetaQuantidade::FormClose() {
    // Labels still going out may report a failure, which writes to MainTable, so the wait comes
    // before the base class closes the window and before the scratch rows are deleted.
    printOrder_->waitForLabels();
    TF_EntryGrid5::FormClose();
    limparClausula();
}

void TF_PreEtiquetaQuantidade::limparClausula() {
    platform::db::Query limpa(QStringLiteral("Data_Base"));
    // The delete has no condition: whatever rows the table holds for this connection go, not just
    // those of this window.
    limpa.setSQL({QStringLiteral("delete from korva.clausula_in  ")});
    limpa.ExecSQL();
}

// Gives a new row its starting values. The zeros are placeholders that MainTableBeforePost
// refuses, so a row left untouched cannot be posted.
void TF_PreEtiquetaQuantidade::MainTableAfterInsert() {
    MainTable.FieldByName(QStringLiteral("situacao")).setAsString(kNaoEnviado);
    MainTable.FieldByName(QStringLiteral("numero")).setAsInteger(0);
    MainTable.FieldByName(QStringLiteral("chave")).setAsInteger(0);
    MainTable.FieldByName(QStringLiteral("gerar")).setAsInteger(0);
}

// Keeps rows without a piece count or a label count out of the grid. A field that reads "0" or is
// empty abandons the post with no message; rowHint tells the operator what is needed. For example,
// 12 pieces with Gerar still at 0 stays in typing. Edits made by the code pass through here as
// well.
void TF_PreEtiquetaQuantidade::MainTableBeforePost() {
    for (const char* campo : {"NUMERO", "GERAR"}) {
        const QString valor = texto(MainTable, campo);
        if (valor == QLatin1String("0") || valor.isEmpty()) platform::abortSilently();
    }
}

void TF_PreEtiquetaQuantidade::DS_MainTableStateChange() {
    const bool browsing = MainTable.State() == platform::db::DatasetState::Browse;
    B_Print->setEnabled(browsing);
    // A closed dataset is not in Browse either; the Active test keeps the hint from showing when
    // there is no row to type.
    rowHint->setVisible(!browsing && MainTable.Active());
}

void TF_PreEtiquetaQuantidade::B_PrintClick() {
    TF_EntryGrid5::B_PrintClick();
    imprimeEtiquetas();
}

// Builds and hands over the request of one row. For 12 pieces and 3 labels, numeroCaixa becomes
// "12" and qtdPC becomes 3. It needs a current print order and a non-null pace_, as
// imprimeEtiquetas sets up, and linhaAtual_ must already hold the row. Exceptions end here as
// false, so one failing row does not stop the rows after it.
bool TF_PreEtiquetaQuantidade::enviarImpressao(int QtdePecas, int qtdGerar, double id_layout) {
    try {
        if (!preetiqueta::abrirLayout(Q_Layout, id_layout)) {
            // The warning waits for the operator: nothing may hold the database then.
            pace_->pause();
            preetiqueta::avisarLayoutInativo(Q_Layout);
            return false;
        }
        pace_->beforeLabel();
        TEtiqueta etq = preetiqueta::pedidoImpressao(Q_Layout);
        etq.qtdPC = qtdGerar;
        etq.numeroCaixa = QString::number(QtdePecas);
        PrintRun& run = *printOrder_->current();
        etq.printRun = run.shared_from_this();
        // The row number is copied into the callback. By the time a label fails, linhaAtual_ may
        // already name a later row.
        etq.printRunNumber = run.add([this, linha = linhaAtual_] { marcarFalha(linha); });
        pace_->afterLabel(std::move(etq));
        return true;
    } catch (...) {
        return false;
    }
}

// Sends the whole grid as one print order after the operator confirms. An impediment reported by
// the printer ends it before any row is touched; impressoraPronta has then already told the
// operator. handingOver is declared before pace and so is destroyed after it: the order's handing
// over ends once the pacing is done, also when an exception leaves the loop.
void TF_PreEtiquetaQuantidade::imprimeEtiquetas() {
    if (MessageDlg(QStringLiteral("Deseja enviar os dados para impressora?"), MsgDlgType::mtConfirmation,
                   {MsgDlgBtn::mbYes, MsgDlgBtn::mbNo}) != platform::ui::mrYes) {
        return;
    }
    const QString porta = F_PreEtiqueta->portaImpressora();
    if (!preetiqueta::impressoraPronta(porta)) return;
    // The order ends with the operator's message once every row's label has its outcome.
    const preetiqueta::HandingOver handingOver(*printOrder_, porta);
    // Handed over in batches with the GUI running between them.
    preetiqueta::HandOverPace pace(QStringLiteral("Data_Base"), pace_);
    MainTable.First();
    while (!MainTable.Eof()) {
        // Must be set before enviarImpressao, which stores it with the label as the row to mark on
        // failure.
        linhaAtual_ = MainTable.RecNo();
        // The layout comes from the company query of the main pre-label window, so F_PreEtiqueta
        // must exist and that query must be open.
        const double idLayout =
            F_PreEtiqueta->Q_Empresa.FieldByName(QStringLiteral("ID_LAYOUT_PRE_ETQ_QUANTIDADE")).AsFloat();
        const int gerar = static_cast<int>(MainTable.FieldByName(QStringLiteral("gerar")).AsInteger());
        const bool enviado = enviarImpressao(
            static_cast<int>(MainTable.FieldByName(QStringLiteral("numero")).AsInteger()), gerar, idLayout);
        MainTable.Edit();
        MainTable.FieldByName(QStringLiteral("situacao")).setAsString(enviado ? kEnviado : kFalha);
        MainTable.Next();
    }
}

// Called for a label that failed after its row was handed over. It moves to that row, rewrites the
// status and goes back to the row that was current, so an ongoing walk over the rows keeps its
// place.
void TF_PreEtiquetaQuantidade::marcarFalha(int linha) {
    // The outcome may arrive when the table is closed or holds fewer rows; it is then dropped. Row
    // numbers count from 1: with 3 rows, 3 is accepted and 4 is ignored.
    if (!MainTable.Active() || linha > MainTable.RecordCount()) return;
    const int atual = MainTable.RecNo();
    MainTable.setRecNo(linha);
    MainTable.Edit();
    MainTable.FieldByName(QStringLiteral("situacao")).setAsString(kFalha);
    MainTable.Post();
    MainTable.setRecNo(atual);
}

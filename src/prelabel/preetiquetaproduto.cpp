/*
 * Runs the by-product window, which lists the products programmed for a date on the chosen line,
 * lets the operator tick them and starts the printing. The main window hands over the line id
 * before showing it; FormShow then shapes the window by the line's modes, and btnatualizarClick
 * loads the list through atualizarProdutos. Scrolling the product list brings the piece rows
 * along. Piece mode shows the side grid and locks the "Gerar" column, while order mode adds the
 * choice of a production order. On closing, the window waits for its labels before the main window
 * reads the balance again.
 */
#include "prelabel/printorder.h"
#include "prelabel/preetiquetaproduto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

#include "host/sharedroutines.h"
#include "platform/core/exceptions.h"
#include "platform/core/numberformat.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/guard.h"
#include "platform/ui/lookupcombobox.h"
#include "platform/ui/messagebox.h"
#include "prelabel/hlscolor.h"
#include "prelabel/labeljournal.h"
#include "prelabel/preetiqueta.h"
#include "prelabel/linhaescolhida.h"
#include "prelabel/pedidopreetiqueta.h"
#include "prelabel/preetiquetaprodutostatements.h"
#include "prelabel/prelabelgridlook.h"

using platform::Variant;
using platform::db::ftDateTime;
using platform::db::ftFloat;
using platform::ui::GridColumn;
namespace sql = preetiquetaproduto;

// The main window's FormCreate sets this pointer, and its FormDestroy clears it before the window
// is freed.
TF_PreEtiquetaProduto* F_PreEtiquetaProduto = nullptr;

namespace {

// One product column as data; buildProductGrid stores the created column through the pointer to
// member, so a new column needs both a field in the class and an entry in the table.
struct ProductColumn {
    GridColumn* TF_PreEtiquetaProduto::*member;
    const char* name;
    const char* caption;
    const char* field;
    const char* format;
    int width;
};

// In display order; only the tick and "Gerar" are ever typed into.
const ProductColumn kProductColumns[] = {
    {&TF_PreEtiquetaProduto::cxGrid1DBTableView1Column1, "cxGrid1DBTableView1Column1", "", "SEL", "", 24},
    {&TF_PreEtiquetaProduto::cxGrid1DBTableView1Column2, "cxGrid1DBTableView1Column2", "Produto", "CODIGO_PRODUTO", "", 70},
    {&TF_PreEtiquetaProduto::cxGrid1DBTableView1Column3, "cxGrid1DBTableView1Column3", "Família", "DESC_FAMILIA", "", 120},
    {&TF_PreEtiquetaProduto::cxGrid1DBTableView1Column4, "cxGrid1DBTableView1Column4", "Descrição", "DESC_PRODUTO", "", 190},
    {&TF_PreEtiquetaProduto::cxGrid1DBTableView1Column5, "cxGrid1DBTableView1Column5", "Programado", "QUANTIDADE_PRODUZIR", ",0", 90},
    {&TF_PreEtiquetaProduto::cxGrid1DBTableView1Column6, "cxGrid1DBTableView1Column6", "Un", "UNIDADE", "", 36},
    {&TF_PreEtiquetaProduto::cxGrid1DBTableView1Column7, "cxGrid1DBTableView1Column7", "Peso", "PESO_MEDIO", ",0.00", 70},
    {&TF_PreEtiquetaProduto::cxGrid1DBTableView1Column11, "cxGrid1DBTableView1Column11", "Existentes", "EXISTENTES", ",0", 85},
    {&TF_PreEtiquetaProduto::cxGrid1DBTableView1Column8, "cxGrid1DBTableView1Column8", "Sugerido", "SUGERIDO", ",0", 80},
    {&TF_PreEtiquetaProduto::cxGrid1DBTableView1GERAR, "cxGrid1DBTableView1GERAR", "Gerar", "GERAR", ",0", 70},
    {&TF_PreEtiquetaProduto::cxGrid1DBTableView1Column10, "cxGrid1DBTableView1Column10", "Impressos", "IMPRESSAS", "", 85},
};

const QColor kPieceHeaderColor{0xFF, 0xFF, 0x80};  // cxStyle25

QFrame* panel(QWidget* parent, const char* name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

// These buttons have an icon and no caption, so the hint is the only text that tells the operator
// what they do.
QToolButton* flatButton(QWidget* parent, const char* name, const QString& hint, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(icon));
    return button;
}

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The selection buttons' new tick from the old one.
int marcar(int) { return 1; }
// marcar and desmarcar ignore the old tick; they take it only so that marcarProdutos can run all
// three rules through one function pointer.
int desmarcar(int) { return 0; }
// Only 1 counts as ticked: 1 becomes 0, and 0 or any other value becomes 1.
int inverter(int marca) { return marca == 1 ? 0 : 1; }

}  // namespace

TF_PreEtiquetaProduto::TF_PreEtiquetaProduto(QWidget* owner)
    : TF_EntryGrid5(owner),
      Q_Layout(kDataBase),
      Q_QtdePecas(kDataBase),
      DS_QtdePecas(new platform::ui::DataSource(this)),
      Q_OP(kDataBase),
      DS_OP(new platform::ui::DataSource(this)) {
    setObjectName(QStringLiteral("F_PreEtiquetaProduto"));
    setWindowTitle(QStringLiteral("Pré Etiqueta Produto"));
    resize(1180, 620);
    buildToolBar();
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Each build step creates the panel or grid that is then added to the layout, so it has to run
    // before the matching addWidget.
    buildProgrammePanel();
    layout->addWidget(pnlProgramacao);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    layout->addLayout(body, 1);
    buildProductGrid();
    auto* products = new QVBoxLayout;
    products->addWidget(cxGrid1DBTableView1, 1);
    products->addWidget(pnlBottomSelecao);
    body->addLayout(products, 1);
    buildPieceGrid();
    body->addWidget(pnQuantidadePecas);
    // Comes after the build steps because it gives cbmOrdemProducao, created with the programme
    // panel, its list source.
    bindStatements();
    printOrder_ = std::make_unique<preetiqueta::PrintOrder>(this);
}

// The data sources are children and would outlive the queries they listen to.
TF_PreEtiquetaProduto::~TF_PreEtiquetaProduto() {
    destroying();
    DS_QtdePecas->setDataSet(nullptr);
    DS_OP->setDataSet(nullptr);
}

void TF_PreEtiquetaProduto::buildToolBar() {
    // The list is loaded with btnatualizar in this window, so the inherited locate button goes
    // away together with the editing ones.
    for (QToolButton* b : {B_Novo, B_Altera, B_Exclui, B_Localiza, B_Filtro}) {
        b->hide();
        b->setEnabled(false);
    }
    B_Pesquisa_Principal->setEnabled(false);
    B_Print->setText(QStringLiteral("&Imprimir"));
    // Printing becomes possible only when atualizarProdutos has found products, and it is switched
    // off again whenever the list closes.
    B_Print->setEnabled(false);
    // The caption and title of this window have no translation: they read the same in
    // every language.
    siLang_F_EntryGrid5->addProperty(this, "windowTitle", {QStringLiteral("Pré Etiqueta Produto")});
    siLang_F_EntryGrid5->addProperty(B_Print, "text", {QStringLiteral("&Imprimir")});
}

void TF_PreEtiquetaProduto::buildProgrammePanel() {
    pnlProgramacao = panel(ClientArea(), "pnlProgramacao");
    // This height holds the date and margin strips. FormShow sets 81 when the order strip between
    // them is shown and returns to 55 when it is hidden.
    pnlProgramacao->setFixedHeight(55);
    auto* rows = new QVBoxLayout(pnlProgramacao);
    rows->setContentsMargins(8, 2, 8, 2);
    rows->setSpacing(2);

    pnlTop = panel(pnlProgramacao, "pnlTop");
    Label6 = label(pnlTop, "Label6", QStringLiteral("Programação"));
    cxDateEdit1 = new platform::ui::DateEdit(pnlTop);
    cxDateEdit1->setObjectName(QStringLiteral("cxDateEdit1"));

    pnlClient = panel(pnlProgramacao, "pnlClient");
    lblOrdemProducao = label(pnlClient, "lblOrdemProducao", QStringLiteral("Ordem Produção"));
    cbmOrdemProducao = new platform::ui::DBLookupComboBox(pnlClient);
    cbmOrdemProducao->setObjectName(QStringLiteral("cbmOrdemProducao"));
    // The key is what atualizarProdutos binds as id_tabela_pcp, while the description is only what
    // the operator sees.
    cbmOrdemProducao->KeyField = QStringLiteral("ID_TABELA_PCP");
    cbmOrdemProducao->ListField = QStringLiteral("DESCRICAO");
    cbmOrdemProducao->setMinimumWidth(360);

    pnlBottom = panel(pnlProgramacao, "pnlBottom");
    Label1 = label(pnlBottom, "Label1", QStringLiteral("Margem"));
    // The margin stays text until atualizarProdutos converts it; 10 is the value the window starts
    // with.
    edtmargem = new QLineEdit(QStringLiteral("10"), pnlBottom);
    edtmargem->setObjectName(QStringLiteral("edtmargem"));
    edtmargem->setMaximumWidth(60);
    Label2 = label(pnlBottom, "Label2", QStringLiteral("%"));
    btnatualizar = flatButton(pnlBottom, "btnatualizar", QStringLiteral("Atualizar"), QStyle::SP_BrowserReload);

    // Each strip holds its controls from the left.
    const std::pair<QFrame*, std::vector<QWidget*>> strips[] = {
        {pnlTop, {Label6, cxDateEdit1}},
        {pnlClient, {lblOrdemProducao, cbmOrdemProducao}},
        {pnlBottom, {Label1, edtmargem, Label2, btnatualizar}},
    };
    for (const auto& [strip, controls] : strips) {
        auto* line = new QHBoxLayout(strip);
        line->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : controls) line->addWidget(w);
        line->addStretch(1);
        rows->addWidget(strip);
    }

    // The handlers can throw, as atualizarProdutos does for a margin that is no number, and Qt
    // does not support an exception leaving a slot. That is why the connections of this window go
    // through the guard.
    platform::ui::connectGuarded(btnatualizar, &QToolButton::clicked, this, [this](bool) { btnatualizarClick(); });
    platform::ui::connectGuarded(cxDateEdit1, &platform::ui::DateEdit::EditValueChanged, this,
                                 [this] { cxDateEdit1PropertiesEditValueChanged(); });
}

void TF_PreEtiquetaProduto::buildProductGrid() {
    cxGrid1DBTableView1 = new platform::ui::GridTableView(ClientArea());
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    for (const ProductColumn& c : kProductColumns) {
        GridColumn* column = cxGrid1DBTableView1->CreateColumn(QString::fromLatin1(c.name));
        column->setCaption(QString::fromUtf8(c.caption));
        column->setFieldName(QString::fromLatin1(c.field));
        column->setDisplayFormat(QString::fromLatin1(c.format));
        column->setWidth(c.width);
        // Everything starts read-only. The tick column is opened for editing right after the loop,
        // and "Gerar" in FormShow, where the line's mode is known.
        column->setReadOnly(true);
        this->*c.member = column;
    }
    cxGrid1DBTableView1Column1->setReadOnly(false);
    // The ticked and unticked values must stay the same 1 and 0 that the selection buttons write
    // into SEL.
    cxGrid1DBTableView1Column1->setCheckBox(Variant(1), Variant(0));
    // The family becomes the grouping level, so its column is not shown a second time among the
    // cells.
    cxGrid1DBTableView1Column3->setVisible(false);
    cxGrid1DBTableView1Column3->setGroupIndex(0);
    cxGrid1DBTableView1Column4->setFillsSpace(true);
    prelabel::applyGridLook(*cxGrid1DBTableView1);
    cxGrid1DBTableView1->setEditing(true);
    cxGrid1DBTableView1->setGoToNextCellOnEnter(true);
    cxGrid1DBTableView1->setGroupByBox(true);
    cxGrid1DBTableView1->setDataSource(DS_MainTable);

    pnlBottomSelecao = panel(ClientArea(), "pnlBottomSelecao");
    auto* buttons = new QHBoxLayout(pnlBottomSelecao);
    buttons->setContentsMargins(4, 2, 4, 2);
    b_SelecionarTodos = flatButton(pnlBottomSelecao, "b_SelecionarTodos", QStringLiteral("Selecionar Todos"),
                                   QStyle::SP_DialogApplyButton);
    b_DesmarcarTodos = flatButton(pnlBottomSelecao, "b_DesmarcarTodos", QStringLiteral("Desmarcar Todos"),
                                  QStyle::SP_DialogResetButton);
    b_InverterSelecao = flatButton(pnlBottomSelecao, "b_InverterSelecao", QStringLiteral("Inverter Seleção"),
                                   QStyle::SP_BrowserReload);
    b_InverterSelecao->hide();
    const std::pair<QToolButton*, void (TF_PreEtiquetaProduto::*)()> handlers[] = {
        {b_SelecionarTodos, &TF_PreEtiquetaProduto::b_SelecionarTodosClick},
        {b_DesmarcarTodos, &TF_PreEtiquetaProduto::b_DesmarcarTodosClick},
        {b_InverterSelecao, &TF_PreEtiquetaProduto::b_InverterSelecaoClick},
    };
    for (const auto& [button, handler] : handlers) {
        buttons->addWidget(button);
        // The handler is copied into the lambda because the array is local and gone when a click
        // arrives. The explicit handler = handler is needed since a structured binding cannot be
        // captured by name before C++20.
        platform::ui::connectGuarded(button, &QToolButton::clicked, this, [this, handler = handler](bool) { (this->*handler)(); });
    }
    buttons->addStretch(1);
}

void TF_PreEtiquetaProduto::buildPieceGrid() {
    pnQuantidadePecas = panel(ClientArea(), "pnQuantidadePecas");
    pnQuantidadePecas->setFixedWidth(240);
    auto* column = new QVBoxLayout(pnQuantidadePecas);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Panel2 = label(pnQuantidadePecas, "Panel2", QStringLiteral("Quantidades Peças"));
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setMinimumHeight(24);
    column->addWidget(Panel2);

    view_QtdePecas = new platform::ui::GridTableView(pnQuantidadePecas);
    view_QtdePecas->setObjectName(QStringLiteral("view_QtdePecas"));
    view_QtdePecasQUANTIDADE_PECAS = view_QtdePecas->CreateColumn(QStringLiteral("view_QtdePecasQUANTIDADE_PECAS"));
    view_QtdePecasQUANTIDADE_PECAS->setCaption(QStringLiteral("Peças"));
    view_QtdePecasQUANTIDADE_PECAS->setFieldName(QStringLiteral("QUANTIDADE_PECAS"));
    view_QtdePecasQUANTIDADE_ETIQUETAS = view_QtdePecas->CreateColumn(QStringLiteral("view_QtdePecasQUANTIDADE_ETIQUETAS"));
    view_QtdePecasQUANTIDADE_ETIQUETAS->setCaption(QStringLiteral("Etiquetas"));
    view_QtdePecasQUANTIDADE_ETIQUETAS->setFieldName(QStringLiteral("QUANTIDADE_ETIQUETAS"));
    for (GridColumn* c : {view_QtdePecasQUANTIDADE_PECAS, view_QtdePecasQUANTIDADE_ETIQUETAS}) {
        // The colour does more than paint the header: view_QtdePecasCustomDrawCell derives the row
        // tints from it, and a column without a valid header colour keeps the grid's own
        // background.
        c->setHeaderColor(kPieceHeaderColor);
    }
    prelabel::applyGridLook(*view_QtdePecas);
    view_QtdePecas->setEditing(true);
    view_QtdePecas->setImmediatePost(true);
    view_QtdePecas->setAppending(true);
    view_QtdePecas->setGoToNextCellOnEnter(true);
    view_QtdePecas->table().setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_QtdePecas->OnCustomDrawCell() = [this](platform::ui::CellDraw& cell) { view_QtdePecasCustomDrawCell(cell); };
    view_QtdePecas->setDataSource(DS_QtdePecas);
    column->addWidget(view_QtdePecas, 1);

    pnlRigth = panel(pnQuantidadePecas, "pnlRigth");
    auto* buttons = new QHBoxLayout(pnlRigth);
    buttons->setContentsMargins(4, 4, 4, 4);
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar"), pnlRigth);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    btnExcluir = new QPushButton(QStringLiteral("Excluir"), pnlRigth);
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    for (QPushButton* b : {btnAdicionar, btnExcluir}) {
        // Both stay off until MainTableAfterOpen finds products in piece mode; a change of date
        // switches them off again.
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    platform::ui::connectGuarded(btnAdicionar, &QPushButton::clicked, this, [this](bool) { btnAdicionarClick(); });
    platform::ui::connectGuarded(btnExcluir, &QPushButton::clicked, this, [this](bool) { btnExcluirClick(); });
    column->addWidget(pnlRigth);
}

void TF_PreEtiquetaProduto::bindStatements() {
    MainTable.setSQL(sql::programaProdutos());
    // The product list is a scratch list: nothing is written back, nothing follows a post.
    MainTable.AfterPost = nullptr;
    MainTable.AfterDelete = nullptr;
    // The piece rows belong to the current product, so moving in the product list has to load them
    // anew.
    MainTable.AfterScroll = [this](platform::db::Dataset&) { MainTableAfterScroll(); };
    // A closed list has nothing to print.
    MainTable.AfterClose = [this](platform::db::Dataset&) { B_Print->setEnabled(false); };

    Q_QtdePecas.setSQL(sql::quantidadePecas());
    // Rows added, changed or deleted in the piece grid are written with these three statements,
    // unlike the product list, which writes nothing back.
    Up_QtdePecas.InsertSQL = sql::inserirQuantidadePecas();
    Up_QtdePecas.ModifySQL = sql::alterarQuantidadePecas();
    Up_QtdePecas.DeleteSQL = sql::excluirQuantidadePecas();
    Q_QtdePecas.UpdateObject = &Up_QtdePecas;
    Q_QtdePecas.OnNewRecord = [this](platform::db::Dataset&) { Q_QtdePecasNewRecord(); };
    Q_QtdePecas.BeforePost = [this](platform::db::Dataset&) { Q_QtdePecasBeforePost(); };
    Q_QtdePecas.AfterPost = [this](platform::db::Dataset&) { Q_QtdePecasAfterPost(); };
    Q_QtdePecas.AfterDelete = [this](platform::db::Dataset&) { Q_QtdePecasAfterDelete(); };
    Q_QtdePecas.AfterOpen = [this](platform::db::Dataset&) { Q_QtdePecasAfterOpen(); };
    DS_QtdePecas->setObjectName(QStringLiteral("DS_QtdePecas"));
    DS_QtdePecas->setDataSet(&Q_QtdePecas);

    Q_OP.setSQL(sql::ordensProducao());
    Q_OP.AfterScroll = [this](platform::db::Dataset&) { Q_OPAfterScroll(); };
    DS_OP->setObjectName(QStringLiteral("DS_OP"));
    DS_OP->setDataSet(&Q_OP);
    cbmOrdemProducao->setListSource(DS_OP);

    // Shares the statement with the other print window. It has to keep the parameter
    // id_layout_exp, because abrirLayout binds the layout by that name.
    Q_Layout.setSQL(preetiqueta::layoutStatement());
}

// The id is kept outside this object and must be set before the window is shown, since FormShow
// already uses it to look up the orders.
void TF_PreEtiquetaProduto::setLinhaProducao(double idLinhaProducao) { preetiquetaproduto::setLinha(idLinhaProducao); }

void TF_PreEtiquetaProduto::FormShow() {
    vAtualiza = true;
    cxDateEdit1->setDate(DataHoraServidor());
    Q_OP.Close();
    Q_OP.ParamByName(QStringLiteral("DATA")).setAsDate(cxDateEdit1->Date());
    // The line is bound only here. The date handler reopens Q_OP with a new DATA and relies on
    // this value still being in place.
    Q_OP.ParamByName(QStringLiteral("id_linha_producao")).setAsFloat(preetiquetaproduto::linha());
    Q_OP.Open();
    // Order mode preselects the first order of the day, so a refresh without a choice by the
    // operator still has an order to work with when the day has one.
    if (preetiquetaproduto::modoOrdem()) {
        Q_OP.First();
        cbmOrdemProducao->setKeyValue(Q_OP.FieldByName(QStringLiteral("ID_TABELA_PCP")).Value());
        pnlClient->show();
        pnlProgramacao->setFixedHeight(81);
    } else {
        pnlClient->hide();
        pnlProgramacao->setFixedHeight(55);
    }
    const bool pecas = preetiquetaproduto::modoPecas();
    // In piece mode the labels are counted per piece row, so "Gerar" cannot be typed into, does
    // not take the focus and loses the tint that marks an editable column.
    cxGrid1DBTableView1GERAR->setReadOnly(pecas);
    cxGrid1DBTableView1GERAR->setFocusing(!pecas);
    cxGrid1DBTableView1GERAR->setContentColor(pecas ? QColor() : prelabel::kEditableColumnColor);
    pnQuantidadePecas->setVisible(pecas);
    // Read now, before the operator can hand anything over; shown once the window is on
    // screen.
    std::vector<labeljournal::Unconfirmed> unconfirmed = labeljournal::unconfirmed();
    if (!unconfirmed.empty()) {
        // The zero timer fires from the event loop, after FormShow has returned. The rows move
        // into the lambda because the local vector no longer exists by then, and passing the
        // window as context drops the call if the window is destroyed first. A timer call does not
        // pass through connectGuarded, so the guard is applied inside.
        QTimer::singleShot(0, this, [this, rows = std::move(unconfirmed)] {
            platform::ui::guarded(this, [&] { offerUnconfirmed(rows); });
        });
    }
}

void TF_PreEtiquetaProduto::FormClose() {
    // The balance read below must count only the labels that went out.
    printOrder_->waitForLabels();
    TF_EntryGrid5::FormClose();
    MainTable.Close();
    // Clicking the main window's own button reruns its balance query. This has to stay after the
    // wait above, or labels still on their way would be missed or miscounted.
    F_PreEtiqueta->B_Localiza->click();
}

void TF_PreEtiquetaProduto::FormDestroy() {
    TF_EntryGrid5::FormDestroy();
    // Closed while the controls still exist, because the AfterClose handler touches B_Print.
    MainTable.Close();
}

void TF_PreEtiquetaProduto::btnatualizarClick() {
    // The focus moves first, so that after the message the operator is already in the field to
    // fill. Only an empty text stops here; other text that is no number is rejected by
    // atualizarProdutos.
    edtmargem->setFocus();
    if (edtmargem->text().isEmpty()) {
        platform::ui::MessageDlg(QStringLiteral("Preencher margem com valor numérico!"), platform::ui::MsgDlgType::mtCustom,
                                 {platform::ui::MsgDlgBtn::mbOK});
        platform::abortSilently();
    }
    atualizarProdutos();
}

void TF_PreEtiquetaProduto::cxDateEdit1PropertiesEditValueChanged() {
    if (preetiquetaproduto::modoPecas()) {
        // The destructor sets the flag back to true at the end of this block, also when closing
        // one of the lists throws. The flag is therefore up again before the order list below is
        // reopened.
        struct Restore {
            bool& flag;
            ~Restore() { flag = true; }
        } restore{vAtualiza};
        vAtualiza = false;
        // The products and piece rows shown belong to the previous date, so both lists are emptied
        // and the operator has to refresh. Closing MainTable also disables B_Print through its
        // AfterClose handler.
        MainTable.Close();
        Q_QtdePecas.Close();
        for (QWidget* w : std::initializer_list<QWidget*>{pnlRigth, btnAdicionar, btnExcluir}) w->setEnabled(false);
    }
    if (preetiquetaproduto::modoOrdem()) {
        // The orders depend on the date too. The old choice may not exist on the new day, so the
        // first order of the new list replaces it.
        Q_OP.Close();
        Q_OP.ParamByName(QStringLiteral("DATA")).setAsDate(cxDateEdit1->Date());
        Q_OP.Open();
        Q_OP.First();
        cbmOrdemProducao->setKeyValue(Q_OP.FieldByName(QStringLiteral("ID_TABELA_PCP")).Value());
    }
}

void TF_PreEtiquetaProduto::MainTableAfterOpen() {
    TF_EntryGrid5::MainTableAfterOpen();
    if (!preetiquetaproduto::modoPecas()) return;
    const bool produtos = !MainTable.IsEmpty();
    pnlRigth->setEnabled(produtos);
    btnAdicionar->setEnabled(produtos);
    // Deleting needs a piece row as well as a product. Q_QtdePecas can still be closed when the
    // product list opens, hence the Active() test before IsEmpty().
    btnExcluir->setEnabled(produtos && Q_QtdePecas.Active() && !Q_QtdePecas.IsEmpty());
}

void TF_PreEtiquetaProduto::MainTableAfterScroll() { carregarQuantidadePecas(); }

void TF_PreEtiquetaProduto::B_PrintClick() {
    TF_EntryGrid5::B_PrintClick();
    imprimeEtiquetas();
}

void TF_PreEtiquetaProduto::b_SelecionarTodosClick() { marcarProdutos(marcar); }
void TF_PreEtiquetaProduto::b_DesmarcarTodosClick() { marcarProdutos(desmarcar); }
void TF_PreEtiquetaProduto::b_InverterSelecaoClick() { marcarProdutos(inverter); }

// Groups are always expanded, so every product of the list has its row in the grid.
void TF_PreEtiquetaProduto::marcarProdutos(int (*novaMarca)(int marca)) {
    if (!MainTable.Active()) return;
    const platform::ui::GridModel& model = cxGrid1DBTableView1->model();
    // Cells are read by position, so the position is asked from the grid and not assumed from the
    // column table.
    const int produto = cxGrid1DBTableView1->indexOf(cxGrid1DBTableView1Column2);
    for (int row = 0; row < model.rowCount(); ++row) {
        // Group rows hold no product and are passed over.
        if (model.isGroupRow(row)) continue;
        // Grid rows and the query's current record are separate things: the product code read from
        // the row moves the query to its record, and a code that is not found is skipped. Without
        // the move the same record would be edited again and again.
        if (!MainTable.Locate(QStringLiteral("CODIGO_PRODUTO"), Variant(model.cellText(row, produto)))) continue;
        MainTable.Edit();
        platform::db::Field& sel = MainTable.FieldByName(QStringLiteral("SEL"));
        // The new tick is worked out from the stored one, so with inverter a product at 1 goes to
        // 0. The change needs Edit before it and Post after it, and it stays in the scratch list.
        sel.setAsInteger(novaMarca(static_cast<int>(sel.AsInteger())));
        MainTable.Post();
    }
}

void TF_PreEtiquetaProduto::atualizarProdutos() {
    // Closing comes before the margin is read, so a margin that cannot be converted leaves an
    // empty window with printing disabled instead of products listed under earlier settings.
    MainTable.Close();
    double margem = 0;
    const QString texto = edtmargem->text();
    if (!platform::textToFloat(texto, margem)) {
        throw platform::ConversionError(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
    }
    // The percentage is bound as typed: the text "10" goes in as 10, not as 0.1.
    MainTable.ParamByName(QStringLiteral("margem")).setAsFloat(margem);
    MainTable.ParamByName(QStringLiteral("id_linha_producao")).setAsFloat(preetiquetaproduto::linha());
    MainTable.ParamByName(QStringLiteral("data_programacao")).setAsDateTime(cxDateEdit1->Date());
    // Outside order mode the combo is hidden and its key may be left from an earlier line, so 0 is
    // bound instead of reading it.
    MainTable.ParamByName(QStringLiteral("id_tabela_pcp"))
        .setAsFloat(preetiquetaproduto::modoOrdem() ? cbmOrdemProducao->KeyValue().toNumber() : 0.0);
    MainTable.Open();
    if (preetiquetaproduto::modoPecas()) {
        reabrirQtdePecas();
        totalizarEtiquetas();
    }
    // Closing the list disabled the button, and it comes back only if the new list has at least
    // one product.
    B_Print->setEnabled(!MainTable.IsEmpty());
}

// Odd rows take the deeper tint of their column's header colour, even rows the lighter.
void TF_PreEtiquetaProduto::view_QtdePecasCustomDrawCell(platform::ui::CellDraw& cell) {
    // Set ahead of the early returns, so cells that keep their background still get this text
    // colour.
    cell.text = palette().color(QPalette::WindowText);
    const QColor impar = view_QtdePecas->styles().content;
    if (!cell.column || cell.column->FieldName().isEmpty() || !impar.isValid()) return;
    // The column is found by object name among the window's children, so these names must stay
    // unique within the window.
    auto* column = findChild<GridColumn*>(cell.column->objectName());
    if (!column || !column->HeaderColor().isValid()) return;
    // A cell whose background equals the grid's content colour belongs to an odd row. The integer
    // division gives 85 * 255 / 100 = 216 for odd rows and 90 * 255 / 100 = 229 for the others.
    const int percentual = cell.background == impar ? 85 : 90;
    cell.background = withLuminance(column->HeaderColor(), percentual * 255 / 100);
}

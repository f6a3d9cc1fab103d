/*
 * Runs the main pre-label window, where the operator picks a production line and a printer port
 * and sees the balance of that line's pre-labels. The current row of Q_Empresa is the shared
 * state: the line list moves it, and the order column, the quantity button and the balance query's
 * parameter are taken from it. The constructor builds controls and statements without opening a
 * query, FormCreate creates the two print windows, and FormShow opens the lines and loads the
 * first balance. The print windows open only after a port has been given.
 */
#include "prelabel/preetiqueta.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/core/exceptions.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lookupcombobox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"
#include "prelabel/portini.h"
#include "prelabel/preetiquetaproduto.h"
#include "prelabel/preetiquetaquantidade.h"
#include "prelabel/prelabelgridlook.h"

// The print request and the line settings reach the port and the current line through this
// pointer, so it has to be set before either is used.
TF_PreEtiqueta* F_PreEtiqueta = nullptr;

using platform::ui::GridColumn;

namespace {

const QString kSemPorta = QStringLiteral("A porta de impressão não foi selecionada!");
const QString kNumber = QStringLiteral(",0");
const QString kSemLinhas = QStringLiteral(
    "Nenhuma linha de produção ativa, com esteira automatizada, está atribuída a este usuário.");

// The lines the user may work on: active, with an automated conveyor, of a permitted
// company and assigned to the database user.
const QStringList kLinhas = {
    QStringLiteral("select *"),
    QStringLiteral("  from (select l.id_linha_producao,"),
    QStringLiteral("               l.codigo_empresa,"),
    QStringLiteral("               l.descricao,"),
    QStringLiteral("               l.codigo_almoxarifado_producao,"),
    QStringLiteral("               l.FORNECEDOR_ESTEIRA_AUTOMAT,"),
    QStringLiteral("               l.UTILIZA_ESTEIRA_AUTOMATIZADA,"),
    QStringLiteral("               L.ID_LAYOUT_PRE_ETQ_PRODUTO,"),
    QStringLiteral("               l.ID_LAYOUT_PRE_ETQ_QUANTIDADE,"),
    QStringLiteral("               l.INFORMAR_QTDE_PECAS,"),
    QStringLiteral("               nvl(l.UTILIZA_PRE_ETQ_QUANTIDADE,0) UTILIZA_PRE_ETQ_QUANTIDADE,"),
    QStringLiteral("               nvl(l.PRE_ETIQUETA_QTD_PRODUTOS,0) PRE_ETIQUETA_QTD_PRODUTOS,"),
    QStringLiteral("               nvl(l.PRE_ETIQUETA_IDALFANUMERICO,0) PRE_ETIQUETA_IDALFANUMERICO,"),
    QStringLiteral("               nvl(l.PRE_ETIQUETA_ID_TABELA_PCP,0) PRE_ETIQUETA_ID_TABELA_PCP"),
    QStringLiteral("          from korva_pcp.linha_producao l,"),
    QStringLiteral("               korva_fis.empresa e,"),
    QStringLiteral("               korva_pcp.usuario_linha_producao u"),
    QStringLiteral("         where l.codigo_empresa = e.codigo_empresa"),
    QStringLiteral("           and l.Id_Linha_Producao = u.Id_Linha_Producao"),
    QStringLiteral("           and e.codigo_empresa in (SELECT x.codigo_empresa FROM korva.empresas_permitidas x)"),
    QStringLiteral("           and l.ativa = 1"),
    QStringLiteral("           and l.UTILIZA_ESTEIRA_AUTOMATIZADA = 1"),
    QStringLiteral("           and u.usuario = TRIM(USER))"),
    QStringLiteral(" order by descricao"),
};

// One branch of the balance: the line's pre-labels with product, family and production
// entry (a pre-label may have none yet).
QStringList saldoRamo(const QString& comentario, const QString& sobras, const QString& geradasHoje,
                      const QString& condicao) {
    // The two branches differ only in the comment, the two counters and condicao, which has to
    // bring its own leading "and". The outer join (+) keeps a pre-label without a production
    // entry, whose id_lote_entrada is then null. nvl replaces a missing order with a text, so such
    // pre-labels still form a group of their own.
    return {
        comentario,
        QStringLiteral("        select p.id_lote_entrada,"),
        QStringLiteral("               pr.sequencial_produto,"),
        QStringLiteral("               pr.codigo_produto,"),
        QStringLiteral("               pr.descricao desc_produto,"),
        QStringLiteral("               f.codigo_familia,"),
        QStringLiteral("               f.descricao desc_familia,"),
        QStringLiteral("               nvl(to_char(e.id_tabela_pcp), 'Nenhuma OP vinculada') id_tabela_pcp,"),
        QStringLiteral("               %1 sobras,").arg(sobras),
        QStringLiteral("               %1 geradas_hoje").arg(geradasHoje),
        QStringLiteral("          from korva_pcp.pre_etiqueta e,"),
        QStringLiteral("               korva_ven.produto pr,"),
        QStringLiteral("               korva_pcp.familia f,"),
        QStringLiteral("               korva_pcp.producao_automatica p"),
        QStringLiteral("         where e.id_familia_rendimento = f.id_familia"),
        QStringLiteral("           and e.sequencial_produto = pr.sequencial_produto"),
        QStringLiteral("           and e.id_pre_etiqueta = p.id_pre_etiqueta(+)"),
        condicao,
        QStringLiteral("           and e.id_linha_producao = :id_linha_producao"),
    };
}

// Per product and order of the line: pre-labels left over from earlier days, made
// today, consumed (a box was stored) and still open. UNION ALL: two equal rows are two
// pre-labels and both count.
QStringList saldoLinha() {
    // count(id_lote_entrada) skips nulls, which makes it the number of consumed pre-labels. With 3
    // left from earlier days and 5 made today, 2 of them consumed, the row shows sobras 3,
    // geradas_hoje 5, total 8, consumidas 2 and saldo 6.
    QStringList sql = {
        QStringLiteral("select sequencial_produto,"),
        QStringLiteral("       codigo_produto,"),
        QStringLiteral("       desc_produto,"),
        QStringLiteral("       codigo_familia,"),
        QStringLiteral("       desc_familia,"),
        QStringLiteral("       id_tabela_pcp,"),
        QStringLiteral("       sum(sobras) sobras,"),
        QStringLiteral("       sum(geradas_hoje) geradas_hoje,"),
        QStringLiteral("       count(id_lote_entrada) consumidas,"),
        QStringLiteral("       sum(sobras) + sum(geradas_hoje) total,"),
        QStringLiteral("       sum(sobras) + sum(geradas_hoje) - count(id_lote_entrada) saldo"),
        QStringLiteral("  from ("),
    };
    // Earlier days bring in only pre-labels without a stored box. One made yesterday and consumed
    // since drops out of the result altogether, so it raises neither total nor consumidas.
    sql << saldoRamo(QStringLiteral("        -- Sobras"), QStringLiteral("1"), QStringLiteral("0"),
                     QStringLiteral("           and p.id_lote_entrada is null\n"
                                    "           and trunc(e.data_criacao) < trunc(sysdate)"));
    sql << QStringLiteral("        union all");
    // Today's branch does not test id_lote_entrada: consumed pre-labels must come through here, or
    // the outer select would have nothing to subtract from the total.
    sql << saldoRamo(QStringLiteral("        -- Gerdas hoje"), QStringLiteral("0"), QStringLiteral("1"),
                     QStringLiteral("           and trunc(e.data_criacao) = trunc(sysdate)"));
    // The order is part of the grouping key, so a product made for two orders gives two rows, even
    // on a line whose order column is hidden.
    sql << QStringLiteral("       )")
        << QStringLiteral(" group by sequencial_produto, codigo_produto, desc_produto, codigo_familia, desc_familia,")
        << QStringLiteral("          id_tabela_pcp");
    return sql;
}

// One grid column as data. The pointer to member lets the constructor's loop store the created
// column in its named field, which the code after the loop and the window's methods then use.
struct Coluna {
    GridColumn* TF_PreEtiqueta::*member;
    const char* name;
    const char* caption;
    const char* field;
    // True for the counters, which get the kNumber display format.
    bool number;
};

// In the grid's order.
const Coluna kColunas[] = {
    {&TF_PreEtiqueta::cxGrid1DBTableView1Column1, "cxGrid1DBTableView1Column1", "Produto", "CODIGO_PRODUTO", false},
    {&TF_PreEtiqueta::cxGrid1DBTableView1Column2, "cxGrid1DBTableView1Column2", "Família", "DESC_FAMILIA", false},
    {&TF_PreEtiqueta::cxGrid1DBTableView1Column3, "cxGrid1DBTableView1Column3", "Descrição", "DESC_PRODUTO", false},
    {&TF_PreEtiqueta::cxGrid1DBTableView1ID_TABELA_PCP, "cxGrid1DBTableView1ID_TABELA_PCP", "Ordem Produção",
     "ID_TABELA_PCP", false},
    {&TF_PreEtiqueta::cxGrid1DBTableView1Column4, "cxGrid1DBTableView1Column4", "Sobra", "SOBRAS", true},
    {&TF_PreEtiqueta::cxGrid1DBTableView1Column5, "cxGrid1DBTableView1Column5", "Geradas Hoje", "GERADAS_HOJE", true},
    {&TF_PreEtiqueta::cxGrid1DBTableView1Column6, "cxGrid1DBTableView1Column6", "Total", "TOTAL", true},
    {&TF_PreEtiqueta::cxGrid1DBTableView1Column7, "cxGrid1DBTableView1Column7", "Consumidas", "CONSUMIDAS", true},
    {&TF_PreEtiqueta::cxGrid1DBTableView1Column8, "cxGrid1DBTableView1Column8", "Saldo", "SALDO", true},
};

// A tool button as wide as the longest of its captions.
void fitCaptions(QToolButton* button, const QStringList& captions) {
    // Starting from the present width means a button can grow but not shrink. The "&" is removed
    // because it marks the shortcut key and takes no room. A caption 90 pixels wide needs 106, so
    // a button of 80 grows to 106 and one of 120 stays as it is.
    int width = button->width();
    for (const QString& caption : captions)
        width = std::max(width, button->fontMetrics().horizontalAdvance(QString(caption).remove(QLatin1Char('&'))) + 16);
    button->setFixedWidth(width);
}

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

}  // namespace

TF_PreEtiqueta::TF_PreEtiqueta(QWidget* owner) : TF_EntryGrid5(owner), DS_Linha(new platform::ui::DataSource(this)) {
    setObjectName(QStringLiteral("F_PreEtiqueta"));
    setWindowTitle(QStringLiteral("Pré Etiqueta"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    MainTable.setSQL(saldoLinha());
    // The type is fixed here because the value arrives later, each time carregaSaldo binds the
    // current line.
    MainTable.ParamByName(QStringLiteral("id_linha_producao")).setDataType(platform::db::ftFloat);
    Q_Empresa.setSQL(kLinhas);
    // Moving to another line adjusts the order column by this hook alone. The quantity button and
    // the balance are not refreshed here; the line list's two handlers and FormShow do that.
    Q_Empresa.AfterScroll = [this](platform::db::Dataset&) { Q_EmpresaAfterScroll(); };
    DS_Linha->setObjectName(QStringLiteral("DS_Linha"));
    DS_Linha->AutoEdit = false;
    DS_Linha->setDataSet(&Q_Empresa);

    Panel1 = new QFrame(ClientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(59);
    auto* choices = new QHBoxLayout(Panel1);
    Label20 = label(Panel1, "Label20", QStringLiteral("Linha Produção"));
    DBLookupComboBox1 = new platform::ui::DBLookupComboBox(Panel1);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->KeyField = QStringLiteral("ID_LINHA_PRODUCAO");
    DBLookupComboBox1->ListField = QStringLiteral("DESCRICAO");
    DBLookupComboBox1->setMinimumWidth(280);
    DBLookupComboBox1->setListSource(DS_Linha);
    // A line can be chosen in two ways, by closing the opened list or by the keyboard with the
    // list shut, and each way reloads the balance through its own handler.
    connect(DBLookupComboBox1, &platform::ui::DBLookupComboBox::closeUp, this, [this] { DBLookupComboBox1CloseUp(); });
    connect(DBLookupComboBox1, &platform::ui::DBLookupComboBox::chosenWithoutList, this,
            [this] { linhaMudouPeloTeclado(); });
    Label1 = label(Panel1, "Label1", QStringLiteral("Porta"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Editable, because the port may be one that is not in the list; portaImpressora reads the
    // text and not the index.
    ComboBox1->setEditable(true);
    ComboBox1->addItems({QStringLiteral("PRN"), QStringLiteral("TSPRN"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
                         QStringLiteral("LPT3"), QStringLiteral("LPT4"), QStringLiteral("COM1"), QStringLiteral("COM2"),
                         QStringLiteral("COM3"), QStringLiteral("COM4")});
    // Adding items to an empty combo box selects the first one. Without this reset "PRN" would
    // stand there as if chosen, and exigePorta could not tell that no port was given.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setMinimumWidth(180);
    noLinesHint = label(Panel1, "noLinesHint", kSemLinhas);
    noLinesHint->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    noLinesHint->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Label20, DBLookupComboBox1, Label1, ComboBox1, noLinesHint})
        choices->addWidget(w);
    choices->addStretch();

    cxGrid1DBTableView1 = new platform::ui::GridTableView(ClientArea());
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    // The columns are created in table order and must all exist before the settings below the loop
    // use their fields. Captions hold accented letters and are read as UTF-8.
    for (const Coluna& c : kColunas) {
        GridColumn* column = cxGrid1DBTableView1->CreateColumn(QLatin1String(c.name));
        column->setCaption(QString::fromUtf8(c.caption));
        column->setFieldName(QLatin1String(c.field));
        column->setReadOnly(true);
        if (c.number) column->setDisplayFormat(kNumber);
        this->*c.member = column;
    }
    // The family is the outer group and the order the inner one. The family column is hidden
    // because its value heads the groups; mostraOrdemProducao later adjusts the order level to the
    // line.
    cxGrid1DBTableView1Column2->setVisible(false);
    cxGrid1DBTableView1Column2->setGroupIndex(0);
    cxGrid1DBTableView1Column3->setFillsSpace(true);
    cxGrid1DBTableView1ID_TABELA_PCP->setGroupIndex(1);
    cxGrid1DBTableView1->setEditing(false);
    prelabel::applyGridLook(*cxGrid1DBTableView1);
    cxGrid1DBTableView1->setGroupByBox(true);
    cxGrid1DBTableView1->setDataSource(DS_MainTable);

    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(cxGrid1DBTableView1, 1);

    B_Pesquisa_Principal->show();
    // Stays off until habilitaEtiquetaQuantidade finds a current line that uses quantity labels.
    B_Filtro->setEnabled(false);
    // Captions of this window have no translation: they read the same in every language.
    siLang_F_EntryGrid5->addProperty(this, "windowTitle", {QStringLiteral("Pré Etiqueta")});
    // Two buttons inherited from the base window get new roles here: B_Pesquisa_Principal opens
    // the product window and B_Filtro the quantity window.
    const std::pair<QToolButton*, QStringList> captions[] = {
        {B_Pesquisa_Principal, {QStringLiteral("Etiqueta Produto")}},
        {B_Filtro, {QStringLiteral("Etiqueta Quantidade")}},
    };
    for (const auto& [button, texts] : captions) {
        siLang_F_EntryGrid5->addProperty(button, "text", texts);
        fitCaptions(button, texts);
    }
}

TF_PreEtiqueta::~TF_PreEtiqueta() {
    destroying();
    // DS_Linha is a child object and is deleted by the base destructor, after the member Q_Empresa
    // is gone. Detaching it now keeps it from pointing at a destroyed query.
    DS_Linha->setDataSet(nullptr);
}

QString TF_PreEtiqueta::portaImpressora() const { return ComboBox1->currentText().trimmed(); }

// Needs Q_Empresa open; FormShow opens it before the first balance is loaded.
double TF_PreEtiqueta::idLinhaProducao() {
    return Q_Empresa.FieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).AsFloat();
}

bool TF_PreEtiqueta::linhaUsa(const QString& ajuste) {
    // Active() is tested first, so a closed query answers false without a field being read. Any
    // value other than 1 counts as off.
    return Q_Empresa.Active() && Q_Empresa.FieldByName(ajuste).AsInteger() == 1;
}

void TF_PreEtiqueta::mostraOrdemProducao() {
    const bool porOrdem = linhaUsa(QStringLiteral("PRE_ETIQUETA_ID_TABELA_PCP"));
    cxGrid1DBTableView1ID_TABELA_PCP->setVisible(porOrdem);
    // A hidden column groups nothing: lines without orders list their products directly
    // under the family.
    cxGrid1DBTableView1ID_TABELA_PCP->setGroupIndex(porOrdem ? 1 : -1);
}

void TF_PreEtiqueta::habilitaEtiquetaQuantidade() {
    B_Filtro->setEnabled(linhaUsa(QStringLiteral("UTILIZA_PRE_ETQ_QUANTIDADE")));
}

void TF_PreEtiqueta::exigePorta() {
    // A port of blanks only would send every label nowhere.
    if (!portaImpressora().isEmpty()) return;
    platform::ui::MessageDlg(kSemPorta, platform::ui::MsgDlgType::mtError, {platform::ui::MsgDlgBtn::mbOK});
    // The abort has to leave the calling handler too, since both print buttons open their window
    // right after this check.
    platform::abortSilently();
}

void TF_PreEtiqueta::FormCreate() {
    TF_EntryGrid5::FormCreate();
    // Both windows are created once and shown again for each printing, so what they keep in their
    // fields lasts from one showing to the next.
    F_PreEtiquetaQuantidade = CreateForm<TF_PreEtiquetaQuantidade>(this);
    F_PreEtiquetaProduto = CreateForm<TF_PreEtiquetaProduto>(this);
}

void TF_PreEtiqueta::FormDestroy() {
    TF_EntryGrid5::FormDestroy();
    // The global pointer is cleared before the window is freed, so code that runs during the
    // freeing finds null and not a half-destroyed window. The lambda is generic because the two
    // pointers have different types.
    const auto release = [](auto*& reference) {
        auto* window = reference;
        reference = nullptr;
        FreeForm(window);
    };
    release(F_PreEtiquetaQuantidade);
    release(F_PreEtiquetaProduto);
}

void TF_PreEtiqueta::FormShow() {
    TF_EntryGrid5::FormShow();
    for (QToolButton* b : {B_Novo, B_Altera, B_Exclui, B_Print}) b->hide();
    ToolBar1->repaint();
    // Closing and reopening on each show picks up changes in the lines and in the user's
    // assignments.
    Q_Empresa.Close();
    Q_Empresa.Open();
    Q_Empresa.First();
    // The list does not get its key from the query by itself here, so the first line's id is set
    // to make the text shown agree with the current row.
    DBLookupComboBox1->setKeyValue(Q_Empresa.FieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).Value());
    noLinesHint->setVisible(Q_Empresa.IsEmpty());
    mostraOrdemProducao();
    habilitaEtiquetaQuantidade();
    resize(670, height());
    setWindowState(windowState() | Qt::WindowMaximized);
    // Without a PORT.INI the box keeps what it holds. A first line "PORTA1=LPT2" loses its 7
    // leading characters and sets "LPT2"; a shorter line gives an empty text and clears the box.
    if (const std::optional<QString> porta = prelabel::readPortIni()) ComboBox1->setCurrentText(*porta);
    // Comes last because the click loads the balance for the line made current above.
    B_Localiza->click();
}

void TF_PreEtiqueta::Q_EmpresaAfterScroll() { mostraOrdemProducao(); }

void TF_PreEtiqueta::DBLookupComboBox1CloseUp() {
    habilitaEtiquetaQuantidade();
    // The click goes through B_LocalizaClick, so the base window's own steps run before the
    // balance is loaded.
    if (B_Localiza->isEnabled()) B_Localiza->click();
}

void TF_PreEtiqueta::linhaMudouPeloTeclado() {
    habilitaEtiquetaQuantidade();
    // Loads the balance directly and leaves out the base window's steps, which the click would
    // run; the button's enabled state is still respected.
    if (B_Localiza->isEnabled()) carregaSaldo();
}

void TF_PreEtiqueta::B_LocalizaClick() {
    TF_EntryGrid5::B_LocalizaClick();
    carregaSaldo();
}

void TF_PreEtiqueta::carregaSaldo() {
    // The query is closed before its parameter changes, and reopening it runs the statement for
    // the new line.
    MainTable.Close();
    MainTable.ParamByName(QStringLiteral("id_linha_producao")).setAsFloat(idLinhaProducao());
    MainTable.Open();
}

void TF_PreEtiqueta::B_Pesquisa_PrincipalClick() {
    exigePorta();
    // Only the id is handed over. The product window reads the line's settings from Q_Empresa's
    // current row, so the id has to be taken from that same row.
    F_PreEtiquetaProduto->setLinhaProducao(idLinhaProducao());
    platform::ui::execModal(*F_PreEtiquetaProduto);
}

void TF_PreEtiqueta::B_FiltroClick() {
    exigePorta();
    platform::ui::execModal(*F_PreEtiquetaQuantidade);
}

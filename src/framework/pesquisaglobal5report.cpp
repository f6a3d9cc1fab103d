/*
 * Runs a search dialog that answers with a list of texts, taken from one row or from the rows
 * ticked in the column SEL. Open works in stages: prepare runs the caller's statement once to
 * learn its columns and fits them onto a fixed set of grid columns, showing the dialog runs the
 * filtered search, and the answer is read from Query before it closes. A search rebuilds the
 * statement from parametrosPesquisa, so those values must hold until the answer is built; they go
 * back to their defaults afterwards.
 */
#include "framework/pesquisaglobal5report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/searchpanel.h"
#include "framework/searchstatement.h"
#include "platform/core/exceptions.h"
#include "platform/ui/gridfit.h"
#include "platform/ui/guard.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"
#include "platform/ui/waitcursor.h"

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

using platform::Variant;
using platform::ui::GridColumn;
using platform::ui::guarded;

namespace {

using Zone = LookupDialog::Zone;
using KeyAction = LookupDialog::KeyAction;

const LookupDialog::Shape kShape{"F_PesquisaGlobal5Report",
                                 {526, 380},
                                 std::nullopt,
                                 "&Localizar",
                                 true,
                                 LookupDialog::withKeysAnywhere({{Qt::Key_Return, Zone::SearchText, KeyAction::SearchThenGrid}})};

const QString kSel = QStringLiteral("SEL");
// Grid places: 0 is the tick, 1 to 9 hold data and 10 is the status column. Places index
// Columns(), so the constructor has to create the columns in exactly this order.
constexpr int kDataColumns = 9;
constexpr int kStatusPlace = 10;
const QColor kSelectedBackground(10, 36, 106);

QToolButton* flatButton(QWidget* parent, QHBoxLayout* row, const char* name, const QString& glyph, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setText(glyph);
    button->setToolTip(hint);
    row->addWidget(button);
    return button;
}

}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* owner)
    : LookupDialog(kShape, new platform::ui::GridTableView, owner),
      cxGrid1DBTableView1(static_cast<platform::ui::GridTableView*>(&grid())) {
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    Panel1 = new SearchPanel({"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}, 57, this);
    mainLayout()->insertWidget(mainLayout()->count() - 1, Panel1);
    setSearchControls(Panel1->Word_Search, Panel1);
    B_Localiza = addLocalizaButton(Panel1->Word_Search);

    pnlAtivo = new QFrame(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto* status = new QHBoxLayout(pnlAtivo);
    status->setContentsMargins(0, 0, 0, 0);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    status->addWidget(chkAtivos);
    status->addWidget(chkInativos);
    status->addStretch();
    Panel1->grid()->addWidget(pnlAtivo, 1, 0, 1, 3);
    for (QCheckBox* box : {chkAtivos, chkInativos}) {
        // clicked fires for the user only, so FormShow can reset the boxes with setChecked without
        // starting a search for each.
        connect(box, &QCheckBox::clicked, this, [this] { guarded(this, [this] { Search(); }); });
    }

    // Fixed columns: the tick, nine data places, the hidden status.
    grdColunSelecionado = cxGrid1DBTableView1->CreateColumn(QStringLiteral("grdColunSelecionado"));
    grdColunSelecionado->setWidth(41);
    for (int i = 2; i <= kDataColumns + 1; ++i) {
        GridColumn* column = cxGrid1DBTableView1->CreateColumn(QStringLiteral("cxGrid1DBTableView1Column%1").arg(i));
        column->setReadOnly(true);
    }
    grdAtivo = cxGrid1DBTableView1->CreateColumn(QStringLiteral("grdAtivo"));
    grdAtivo->setVisible(false);
    grdAtivo->setReadOnly(true);
    cxGrid1DBTableView1->setEditing(true);
    cxGrid1DBTableView1->setImmediatePost(true);
    cxGrid1DBTableView1->table().setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->setHeaderAlignment(Qt::AlignHCenter);
    platform::ui::GridStyles styles;
    styles.selection = kSelectedBackground;
    styles.selectionText = Qt::white;
    cxGrid1DBTableView1->setStyles(styles);
    cxGrid1DBTableView1->OnCustomDrawCell() = [this](platform::ui::CellDraw& cell) {
        // The current row keeps the selection colours whatever its status. Other rows turn red
        // when the status is shown and their value is not 1; with no status column they stay
        // black.
        if (cell.row == Query.viewCurrentRow()) {
            cell.background = kSelectedBackground;
            cell.text = Qt::white;
            return;
        }
        platform::db::Field* state = Query.FindField(grdAtivo->FieldName());
        const bool active = state && Query.viewValue(cell.row, state->Index()).toText() == QLatin1String("1");
        cell.text = active || !statusShown() ? QColor(Qt::black) : QColor(Qt::red);
    };

    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->setFixedHeight(25);
    auto* row = new QHBoxLayout(pnlMultiplasSelecao);
    row->setContentsMargins(2, 0, 2, 0);
    b_SelecionarTodos = flatButton(pnlMultiplasSelecao, row, "b_SelecionarTodos", QStringLiteral("☑"),
                                   QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = flatButton(pnlMultiplasSelecao, row, "b_DesmarcarTodos", QStringLiteral("☐"),
                                  QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = flatButton(pnlMultiplasSelecao, row, "b_InverterSelecao", QStringLiteral("⇄"),
                                   QStringLiteral("Inverter Seleção"));
    row->addStretch();
    mainLayout()->addWidget(pnlMultiplasSelecao);
    const std::pair<QToolButton*, void (TF_PesquisaGlobal5Report::*)()> handlers[] = {
        {b_SelecionarTodos, &TF_PesquisaGlobal5Report::b_SelecionarTodosClick},
        {b_DesmarcarTodos, &TF_PesquisaGlobal5Report::b_DesmarcarTodosClick},
        {b_InverterSelecao, &TF_PesquisaGlobal5Report::b_InverterSelecaoClick},
    };
    for (const auto& [button, handler] : handlers) {
        connect(button, &QToolButton::clicked, this, [this, handler] { guarded(this, [&] { (this->*handler)(); }); });
    }
}

QString TF_PesquisaGlobal5Report::Predicado(const QString& operador, const QString& valor) const {
    Q_UNUSED(valor);  // the value travels as the bound parameter, see searchValue
    return searchComparison(operador);
}

// isHidden tells whether pnlAtivo itself was hidden; isVisible would also be false as long as the
// dialog is not on the screen, and the filter could be missed.
bool TF_PesquisaGlobal5Report::statusShown() const { return !pnlAtivo->isHidden(); }

GridColumn* TF_PesquisaGlobal5Report::dataColumn(int resultColumn) const {
    // In multi-select SEL is result column 0 and falls on the tick at place 0. Otherwise column 0
    // moves to place 1 and the tick stays unused. A result column beyond place 10 throws, which
    // makes prepare fail and Open answer with none.
    const int place = parametrosPesquisa.utilizaMultiplasSelecao ? resultColumn : resultColumn + 1;
    if (place > kStatusPlace) throw platform::Exception(QStringLiteral("Too many columns for the search grid"));
    return cxGrid1DBTableView1->Columns()[static_cast<size_t>(place)];
}

QStringList TF_PesquisaGlobal5Report::statement() const {
    return wrappedStatement(QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "));
}

std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::unique_ptr<QStringList> result;
    try {
        prepare();
        if (platform::ui::execModal(*this) == platform::ui::mrOk) {
            result = std::make_unique<QStringList>();
            // The answer grows row by row, so a failure still hands over what was built.
            const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
            const int resultField = parametrosPesquisa.ResultField.toText().toInt();
            const auto addRow = [&] {
                for (int i = 0; i < Query.FieldCount(); ++i) *result << Query.Fields(i).AsString();
            };
            if (!multi) {
                addRow();
            } else if (Query.First(), Query.RecordCount() == 1) {
                // First also moves the cursor to the start for the loop below. A lone row counts
                // as chosen without a tick and answers with all its columns, SEL included.
                addRow();
            } else {
                for (; !Query.Eof(); Query.Next()) {
                    // Fields counts from 0 and SEL is 0, so ResultField 1 is the first column
                    // after it. Rows (1, 7), (0, 8), (1, 9) answer 7 and 9; no tick at all gives
                    // an empty list, not a null pointer.
                    if (Query.FieldByName(kSel).AsInteger() == 1) *result << Query.Fields(resultField).AsString();
                }
            }
        }
    } catch (const std::exception&) {
    }
    // Runs after failures too, since the handler above ends them here, and only now, because
    // building the answer still reads the parameters.
    resetParameters();
    Query.Close();
    return result;
}

void TF_PesquisaGlobal5Report::prepare() {
    TParametrosPesquisa& p = parametrosPesquisa;
    const bool multi = p.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(multi);
    grdColunSelecionado->setVisible(multi);
    // When the caller names no status column, ATIVO anywhere in the statement, in upper or lower
    // case, selects a column of that name, which the status filter then uses in its condition.
    if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO"))) {
        p.nomeCampoAtivo = QStringLiteral("ATIVO");
    }
    pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
    grdAtivo->setFieldName(p.nomeCampoAtivo);
    // Hiding the boxes leaves pnlAtivo shown, so the filter still works, with FormShow's setting
    // of active rows only.
    chkAtivos->setVisible(!p.EscondeCheckAtivoInativo);
    chkInativos->setVisible(!p.EscondeCheckAtivoInativo);

    Query.Close();
    Query.setSQL(statement());
    // This first run supplies the column names needed below; FormShow runs the statement again
    // with its conditions.
    Query.Open();
    B_Localiza->show();
    Panel1->show();
    setSearchEnabled(true);

    const QStringList names = Query.FieldNames();
    for (int place = 0; place < kStatusPlace; ++place) cxGrid1DBTableView1->Columns()[static_cast<size_t>(place)]->setFieldName({});
    for (int i = 0; i < names.size(); ++i) {
        GridColumn* column = dataColumn(i);
        column->setFieldName(names.at(i));
        column->setCaption(names.at(i));
    }
    const bool hasStatus = names.contains(p.nomeCampoAtivo, Qt::CaseInsensitive) && !p.nomeCampoAtivo.isEmpty();
    // Visible places are counted from the left, which relies on the status column coming last.
    // SEL, ID, NOME, ATIVO lists 3, so multi-select shows places 0 to 2; ID, NOME, ATIVO lists 2
    // and shows places 1 and 2 in single mode.
    const int listed = static_cast<int>(names.size()) - (hasStatus ? 1 : 0);
    const int first = multi ? 0 : 1;
    for (int place = 0; place < kStatusPlace; ++place) {
        GridColumn* column = cxGrid1DBTableView1->Columns()[static_cast<size_t>(place)];
        column->setVisible(place >= first && place < first + listed && (multi || place > 0));
    }
    if (multi) {
        grdColunSelecionado->setCaption({});
        // The tick has to write what SEL holds, so the type of its value in the current row
        // decides between the numbers 1 and 0 and the texts "1" and "0".
        const bool numeric = Query.FieldCount() > 0 && Query.Fields(0).Value().isNumeric();
        grdColunSelecionado->setCheckBox(numeric ? Variant(1) : Variant("1"), numeric ? Variant(0) : Variant("0"));
        grdColunSelecionado->setReadOnly(false);
    }
    // Up to three listed columns share the grid's width; from four on each is sized to its
    // content, the first data column to at least 50.
    const bool fitted = listed > 3;
    cxGrid1DBTableView1->setColumnAutoWidth(!fitted);
    for (int place = 1; place < kStatusPlace; ++place) {
        GridColumn* column = cxGrid1DBTableView1->Columns()[static_cast<size_t>(place)];
        const int width = fitted ? platform::ui::contentWidth(*cxGrid1DBTableView1, place) : 64;
        column->setWidth(place == 1 ? std::max(width, 50) : width);
    }
    QStringList dropped{kSel};
    if (hasStatus) dropped << p.nomeCampoAtivo;
    Panel1->setColumns(names, 0, dropped);
    // DefaultField counts from 1 and the combo box from 0: the default 2 selects index 1.
    Panel1->ComboBox1->setCurrentIndex(p.DefaultField.toText().toInt() - 1);
    Panel1->selectOperator(p.DefaultOperator.toText().toInt());
    WordSearch = true;
}

void TF_PesquisaGlobal5Report::FormShow() {
    Panel1->Word_Search->setFocus();
    Panel1->Word_Search->selectAll();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // The boxes are set before this, as search reads them; false keeps a list of one row open
    // instead of confirming it at once.
    search(false);
}

void TF_PesquisaGlobal5Report::Search() { search(true); }

void TF_PesquisaGlobal5Report::search(bool pick) {
    if (statusShown() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        platform::ui::MessageDlg(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                                 platform::ui::MsgDlgType::mtInformation, {platform::ui::MsgDlgBtn::mbOK});
        return;
    }
    {
        // The block ends the wait cursor before pickSingleRow, which may confirm the dialog.
        platform::ui::WaitCursor hourglass;
        Panel1->writeCondition(Query, statement());
        if (statusShown()) {
            const QString& status = parametrosPesquisa.nomeCampoAtivo;
            QString line;
            // With one box ticked and the column ATIVO the line is " AND ATIVO = 1 " or " AND
            // ATIVO = 0 "; with both it stays empty and adds no limit. It begins with AND, so it
            // has to follow the condition from writeCondition.
            if (chkAtivos->isChecked() != chkInativos->isChecked()) {
                line = QStringLiteral(" AND ") + status + (chkAtivos->isChecked() ? QStringLiteral(" = 1 ") : QStringLiteral(" = 0 "));
            }
            Query.addSQL(line);
        }
        Query.Close();
        Query.Open();
    }
    if (pick) pickSingleRow();
}

void TF_PesquisaGlobal5Report::TitleClick(GridColumn* column) {
    platform::db::Field* field = Query.FindField(column->FieldName());
    if (!field || column->FieldName().isEmpty()) return;
    // Sorts without running the statement again, so ticks set so far are kept. The flag is false
    // only when the column is already ascending, which reverses the order.
    Query.sortRows(field->Index(), column->sortOrder() != platform::ui::SortOrder::Ascending);
    cxGrid1DBTableView1->model().relayout();
}

void TF_PesquisaGlobal5Report::GridDblClick() {
    if (parametrosPesquisa.utilizaMultiplasSelecao && Query.Active() && !Query.IsEmpty()) {
        // The row is ticked before the shared handling, so confirming by double-click includes it
        // in the answer along with rows ticked earlier.
        Query.Edit();
        Query.FieldByName(kSel).setValue(1);
        Query.Post();
    }
    LookupDialog::GridDblClick();
}

void TF_PesquisaGlobal5Report::done(int result) {
    // On OK the parameters must survive, because Open reads ResultField and the multi-select flag
    // after the dialog has closed.
    if (result != platform::ui::mrOk) resetParameters();
    LookupDialog::done(result);
}

void TF_PesquisaGlobal5Report::setSelection(const std::function<int(int)>& next) {
    if (!Query.Active() || Query.IsEmpty()) return;
    // The walk moves the query's own cursor, so the row number is kept and the user's row is
    // current again at the end.
    const int bookmark = Query.RecNo();
    for (Query.First(); !Query.Eof(); Query.Next()) {
        platform::db::Field& sel = Query.FieldByName(kSel);
        Query.Edit();
        sel.setValue(next(static_cast<int>(sel.AsInteger())));
        Query.Post();
    }
    Query.setRecNo(bookmark);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() { setSelection([](int) { return 1; }); }
void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() { setSelection([](int) { return 0; }); }
void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() { setSelection([](int was) { return was != 0 ? 0 : 1; }); }

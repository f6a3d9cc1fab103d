/*
 * Shows a modal pick list over the statement the caller has put into Query and answers with one
 * column of the chosen row, keeping the whole row for later reads. In word search mode the typed
 * text becomes a pattern bound to the parameter WordSearch, and closing and reopening Query lists
 * the matches. A click on a column title re-sorts by rewriting the statement itself, with the
 * bound parameters carried across. The caller sets the statement, ResultField and WordSearch
 * before Open, which closes Query again at its end.
 */
#include "framework/pesquisaglobal.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/togglesort.h"
#include "platform/core/exceptions.h"
#include "platform/ui/guard.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"
#include "platform/ui/waitcursor.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

using platform::Variant;
using platform::db::Query;

namespace {

using Zone = LookupDialog::Zone;
using KeyAction = LookupDialog::KeyAction;

// These rules stand alone, without withKeysAnywhere: F3 and Esc act only while the grid has the
// focus, and in the search panel only Enter does anything.
const LookupDialog::Shape kShape{"F_PesquisaGlobal",
                                 {426, 336},
                                 std::nullopt,
                                 "&Pesquisar",
                                 false,
                                 {{Qt::Key_Return, Zone::SearchText, KeyAction::SearchThenGrid},
                                  {Qt::Key_Return, Zone::SearchPanel, KeyAction::SearchThenGrid},
                                  {Qt::Key_Return, Zone::Grid, KeyAction::Confirm},
                                  {Qt::Key_F3, Zone::Grid, KeyAction::Search},
                                  {Qt::Key_Escape, Zone::Grid, KeyAction::Cancel}}};

const QString kWordSearch = QStringLiteral("WordSearch");

struct KeptParam {
    QString name;
    platform::db::FieldType type;
    Variant value;
};

std::vector<KeptParam> keepParams(Query& query) {
    std::vector<KeptParam> kept;
    for (const auto& p : query.Params()) kept.push_back({p.Name(), p.DataType(), p.Value()});
    return kept;
}

// Matches by name, so a parameter the new statement no longer has is passed over, and one it still
// has gets its type back before its value.
void restoreParams(Query& query, const std::vector<KeptParam>& kept) {
    for (const KeptParam& k : kept) {
        platform::db::Param* p = query.Params().FindParam(k.name);
        if (!p) continue;
        p->Clear();
        p->setDataType(k.type);
        p->setValue(k.value);
    }
}

}  // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* owner) : LookupDialog(kShape, new platform::ui::DBGrid, owner) {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(62);
    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(6, 4, 6, 4);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    const struct {
        QRadioButton** button;
        const char* name;
        const char* caption;
    } modes[] = {{&RadioConteudo, "RadioConteudo", "Conteúdo"},
                 {&RadioIniciado, "RadioIniciado", "Iniciado por"},
                 {&RadioFinalizado, "RadioFinalizado", "Finalizado por"}};
    grid->addWidget(Word_Search, 0, 0, 1, 3);
    grid->addWidget(B_Pesquisa, 0, 3);
    grid->addWidget(Label1, 1, 0);
    int column = 1;
    for (const auto& m : modes) {
        *m.button = new QRadioButton(QString::fromUtf8(m.caption), Panel1);
        (*m.button)->setObjectName(QLatin1String(m.name));
        grid->addWidget(*m.button, 1, column++);
    }
    RadioConteudo->setChecked(true);
    mainLayout()->insertWidget(mainLayout()->count() - 1, Panel1);
    setSearchControls(Word_Search, Panel1);
    connect(B_Pesquisa, &QToolButton::clicked, this, [this] { platform::ui::guarded(this, [this] { Search(); }); });
    addSearchMenu(Panel1, QStringLiteral("&Localizar"));
    // Runs after an open, so the first listing, a search and a re-sort all set up the grid columns
    // from the new result.
    Query.AfterOpen = [this](platform::db::Dataset&) { showResultColumns(false); };
}

Variant TF_PesquisaGlobal::Open() {
    // Declared first so that Query is closed on cancel and on an exception too; the return value
    // is computed before this runs.
    CloseQueryAtEnd closeAtEnd{*this};
    if (platform::ui::execModal(*this) != platform::ui::mrOk) return Variant::null();
    Results.clear();
    for (int i = 0; i < Query.FieldCount(); ++i) Results.push_back(Query.Fields(i).Value());
    return resultValue();
}

// GetResults(1) reads element 0; an index of 0 or past the last column throws std::out_of_range,
// as does any call before a row was chosen.
Variant TF_PesquisaGlobal::GetResults(int index) const { return Results.at(static_cast<size_t>(index - 1)); }

void TF_PesquisaGlobal::FormShow() {
    setSearchEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        // The parameter needs its value before the Open below; the text was just cleared, so the
        // pattern is %% or %, depending on the mode. Without word search the statement need not
        // have the parameter.
        setPattern();
    }
    Query.Close();
    Query.Open();
}

// The typed text as the checked search mode's pattern.
void TF_PesquisaGlobal::setPattern() {
    // Typing " silva " gives SILVA, bound as %SILVA%, SILVA% or %SILVA for Conteúdo, Iniciado por
    // and Finalizado por.
    const QString text = Word_Search->text().toUpper().trimmed();
    QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    if (RadioIniciado->isChecked()) pattern = text + QLatin1Char('%');
    if (RadioFinalizado->isChecked()) pattern = QLatin1Char('%') + text;
    Query.ParamByName(kWordSearch).setAsString(pattern);
}

void TF_PesquisaGlobal::Search() {
    setPattern();
    Query.Close();
    Query.Open();
}

void TF_PesquisaGlobal::TitleClick(platform::ui::GridColumn* column) {
    platform::ui::WaitCursor hourglass;
    const std::vector<KeptParam> kept = keepParams(Query);
    const QStringList before = Query.SQL();
    const QString statement = before.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // Parameters go back after the statement is set and before the reopen that needs them; the
    // failure path uses the same order with the former statement.
    const auto reopen = [&](const auto& setStatement) {
        setStatement();
        restoreParams(Query, kept);
        Query.Close();
        Query.Open();
    };
    try {
        reopen([&] { Query.setSQLText(toggledSortStatement(statement, column->FieldName())); });
    } catch (const platform::SilentAbort&) {
        // A silent abort has to stay silent, so it skips the message box below.
        throw;
    } catch (const std::exception&) {
        platform::ui::MessageDlg(QStringLiteral("Erro no filtro!"), platform::ui::MsgDlgType::mtError,
                                 {platform::ui::MsgDlgBtn::mbOK});
        reopen([&] { Query.setSQL(before); });
        platform::abortSilently();
    }
}

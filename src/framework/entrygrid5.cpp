/*
 * Builds a list window around one query: a tool bar, a popup menu that mirrors it, and an empty
 * area for a derived window's controls. A click, a menu entry or a shortcut ends in the button's
 * virtual handler, run through guarded. FormShow reads the user's rights and then opens MainTable,
 * whose open, post and delete events refresh the enabled buttons. The filter dialog borrows the
 * criteria kept in Q_Criterio_Filtro2 and hands them back only after a successful filter. Printing
 * and title sorting work on the grid that a derived window supplies.
 */
#include "framework/entrygrid5.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "framework/filtercondition.h"
#include "framework/filtroglobal2.h"
#include "framework/listagem5.h"
#include "framework/statementmarkers.h"
#include "framework/toolbar.h"
#include "host/datamodule.h"
#include "host/sharedroutines.h"
#include "platform/ui/application.h"
#include "platform/ui/guard.h"
#include "platform/ui/waitcursor.h"

using platform::db::Query;
using platform::ui::DataGrid;
using platform::ui::GridColumn;

namespace {

// Uses the data module's dispatcher when that module exists and the current one otherwise, so the
// window can be built without the data module.
platform::ui::LangDispatcher* dispatcher() {
    return DataModule_Library ? DataModule_Library->siLangDispatcher_Main : platform::ui::LangDispatcher::current();
}

// Columns are copied by position, as both stores list them in the same order.
void copyRows(platform::db::Dataset& from, platform::db::Dataset& to) {
    // Reopening empties the target, because the select behind both stores returns no rows and what
    // they hold lives in their cache.
    to.Close();
    to.Open();
    from.First();
    while (!from.Eof()) {
        to.Append();
        // The stores list OPERADOR before VALOR1 and VALOR2, so whatever operatorChanged clears
        // for the new operator is cleared before the values are written. The copy also replaces
        // the defaults that Q_CriterioAfterInsert puts into a new row.
        for (int i = 0; i < from.FieldCount() && i < to.FieldCount(); ++i) to.Fields(i).setValue(from.Fields(i).Value());
        to.Post();
        from.Next();
    }
}

// Captions in Portuguese, Spanish and English.
struct Caption {
    const char* name;
    QStringList texts;
};

}  // namespace

// Builds the controls first, then connects them, since menuItem needs both PopupMenu1 and the
// button it is tied to. The translator comes last because it registers the finished buttons and
// actions.
TF_EntryGrid5::TF_EntryGrid5(QWidget* owner)
    : TForm(owner), DS_MainTable(new platform::ui::DataSource(this)) {
    setObjectName(QStringLiteral("F_EntryGrid5"));
    setWindowTitle(QStringLiteral("EntryGrid5"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    DS_MainTable->setDataSet(&MainTable);
    MainTable.UpdateObject = &UPD_MainTable;
    // These three events go through virtual methods, so a derived window can override them. An
    // override that does not call the base method skips the refresh of the buttons.
    MainTable.AfterOpen = [this](platform::db::Dataset&) { MainTableAfterOpen(); };
    MainTable.AfterPost = [this](platform::db::Dataset&) { MainTableAfterPost(); };
    MainTable.AfterDelete = [this](platform::db::Dataset&) { MainTableAfterDelete(); };
    makeCriteriaStore(Q_Criterio_Filtro2, Upd_Criterio);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Template_Panel1 = new QFrame(this);
    Template_Panel1->setObjectName(QStringLiteral("Template_Panel1"));
    Template_Panel1->setFixedHeight(41);
    auto* outer = new QVBoxLayout(Template_Panel1);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const ToolBarFrame frame = buildToolBar(Template_Panel1, outer);
    layout->addWidget(Template_Panel1);
    Panel_ToolBar = frame.panel;
    Panel_TopToolBar = frame.topStrip;
    ToolBar1 = frame.toolBar;
    Bevel_Panel = frame.bevel;
    B_Novo = addToolButton(ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Cria um novo registro"));
    B_Altera = addToolButton(ToolBar1, QStringLiteral("B_Altera"), QStringLiteral("&Altera"),
                             QStringLiteral("Altera o registro corrente"));
    B_Exclui = addToolButton(ToolBar1, QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"),
                             QStringLiteral("Exclui o registro corrente"));
    addToolSeparator(ToolBar1, QStringLiteral("Template_Separator1"), 5);
    B_Localiza = addToolButton(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"),
                               QStringLiteral("Localiza um registro"));
    B_Pesquisa_Principal = addToolButton(ToolBar1, QStringLiteral("B_Pesquisa_Principal"), QStringLiteral("&Pesquisa"),
                                         QStringLiteral("Localiza um registro"));
    // Starts hidden, and its handler is empty in this class. A derived window that wants it has to
    // show it and override B_Pesquisa_PrincipalClick.
    B_Pesquisa_Principal->hide();
    B_Filtro = addToolButton(ToolBar1, QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"), QStringLiteral("Filtra os dados"));
    B_Print = addToolButton(ToolBar1, QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                            QStringLiteral("Imprime relatório de conferência"));
    addToolSeparator(ToolBar1, QStringLiteral("Template_Separator2"), 8);
    B_Sair = addToolButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    addToolSeparator(ToolBar1, QStringLiteral("Template_Separator3"), 8);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    // The stretch of 1 gives the client area the height left under the bar, which is fixed at 41.
    layout->addWidget(client_, 1);

    // Every click reaches the handler the window has now, a derived one included.
    const std::pair<QToolButton*, void (TF_EntryGrid5::*)()> handlers[] = {
        {B_Novo, &TF_EntryGrid5::B_NovoClick},        {B_Altera, &TF_EntryGrid5::B_AlteraClick},
        {B_Exclui, &TF_EntryGrid5::B_ExcluiClick},    {B_Localiza, &TF_EntryGrid5::B_LocalizaClick},
        {B_Pesquisa_Principal, &TF_EntryGrid5::B_Pesquisa_PrincipalClick},
        {B_Filtro, &TF_EntryGrid5::B_FiltroClick},    {B_Print, &TF_EntryGrid5::B_PrintClick},
        {B_Sair, &TF_EntryGrid5::B_SairClick},
    };
    // The lambda holds its own copy of the member pointer, as the table is local to the
    // constructor. Calling through a pointer to a virtual method picks the override at the time of
    // the click.
    for (const auto& [button, handler] : handlers) {
        connect(button, &QToolButton::clicked, this,
                [this, handler] { platform::ui::guarded(this, [&] { (this->*handler)(); }); });
    }

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = menuItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert), B_Novo);
    Altera1 = menuItem(QStringLiteral("Altera1"), QStringLiteral("&Altera"), QKeySequence(Qt::ALT | Qt::Key_Return), B_Altera);
    Exclui1 = menuItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete), B_Exclui);
    N1 = PopupMenu1->addSeparator();
    Filtro1 = menuItem(QStringLiteral("Filtro1"), QStringLiteral("&Filtro"), QKeySequence(Qt::CTRL | Qt::Key_F), B_Filtro);
    Imprime1 = menuItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P), B_Print);
    N2 = PopupMenu1->addSeparator();
    Sair1 = menuItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::ALT | Qt::Key_F4), B_Sair);
    // The menu offers what the tool bar shows, under the caption the button has now.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        // Menu texts are taken from the buttons here, so a caption that a derived window changes
        // on a button shows up in the menu without further work.
        for (const auto& [item, button] : menuButtons_) {
            item->setVisible(!button->isHidden());
            item->setEnabled(button->isEnabled());
            item->setText(button->text());
        }
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

    siLang_F_EntryGrid5 = new platform::ui::WindowTranslator(this, dispatcher());
    siLang_F_EntryGrid5->setObjectName(QStringLiteral("siLang_F_EntryGrid5"));
    // The texts in these lists stand in the order Portuguese, Spanish, English, and a new entry
    // has to keep that order.
    siLang_F_EntryGrid5->addProperty(this, "windowTitle", {QStringLiteral("EntryGrid5"), QStringLiteral("EntryGrid5"), {}});
    const std::pair<std::vector<QObject*>, QStringList> captions[] = {
        {{B_Novo, Novo1}, {"&Novo", "&Nuevo", "&New"}},
        {{B_Altera, Altera1}, {"&Altera", "&Edita", "&Edit"}},
        {{B_Exclui, Exclui1}, {"&Exclui", "&Borra", "&Delete"}},
        {{B_Localiza}, {"&Localiza", "En&contra", "&Find"}},
        {{B_Pesquisa_Principal}, {"&Pesquisa", "", ""}},
        {{B_Filtro, Filtro1}, {"&Filtro", "&Filtro", "&Filter"}},
        {{B_Print, Imprime1}, {"&Imprime", "&Imprime", "&Print"}},
        {{B_Sair, Sair1}, {"&Sair", "&Salir", "E&xit"}},
    };
    // A button and its menu entry are registered with the same texts, so they change language
    // together.
    for (const auto& [targets, texts] : captions) {
        for (QObject* target : targets) siLang_F_EntryGrid5->addProperty(target, "text", texts);
    }
    // B_PrintClick looks this text up by its key to start the report title.
    siLang_F_EntryGrid5->addString(QStringLiteral("IDS_0"), {"Listagem ", "Listado", "Report"});
}

// The data source is a child and would outlive the query it listens to.
TF_EntryGrid5::~TF_EntryGrid5() {
    destroying();
    DS_MainTable->setDataSet(nullptr);
}

// Makes a popup entry that presses its button instead of calling the handler, so the menu, the
// shortcut and the tool bar share one path. The pair is remembered in menuButtons_, which the menu
// goes through just before it opens.
QAction* TF_EntryGrid5::menuItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                                 QToolButton* button) {
    QAction* item = PopupMenu1->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    addAction(item);  // the shortcut works while the menu is closed
    // A button the window hid or disabled is not there to press, by menu or by key.
    connect(item, &QAction::triggered, button, [button] {
        // click() does nothing on a disabled button, so only the hidden case needs a test.
        // isHidden is true for an explicitly hidden button, not for one whose window is merely not
        // shown yet.
        if (!button->isHidden()) button->click();
    });
    menuButtons_.emplace_back(item, button);
    return item;
}

// The order matters: the criteria store must be open before the filter button copies from it, and
// the rights must be known before MainTable opens, because its AfterOpen event already enables
// buttons by them.
void TF_EntryGrid5::FormShow() {
    Q_Criterio_Filtro2.Open();
    platform::ui::processMessages();
    {
        auto rights = std::make_unique<Query>(QStringLiteral("Data_Base"));
        // NVL turns a missing setting into 0, and only the value 1 forbids the action. A null
        // NO_INSERT therefore becomes 0, NO_Insert is false and B_Novo stays enabled.
        rights->setSQLText(QStringLiteral(
            "SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, NVL(korva.pkg_korva.get_NO_UPDATE,0) NO_UPDATE, "
            "NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL"));
        rights->Open();
        NO_Insert = rights->FieldByName(QStringLiteral("NO_INSERT")).AsInteger() == 1;
        NO_Update = rights->FieldByName(QStringLiteral("NO_UPDATE")).AsInteger() == 1;
        NO_Delete = rights->FieldByName(QStringLiteral("NO_DELETE")).AsInteger() == 1;
    }
    MainTable.Open();
    // Brings the buttons up to date even when an override of MainTableAfterOpen does not call the
    // base method.
    Ativa_Desativa_Botoes();
}

// Closing drops the cached criteria rows, so the next FormShow starts with an empty filter table.
// MainTable stays open until FormDestroy.
void TF_EntryGrid5::FormClose() { Q_Criterio_Filtro2.Close(); }

void TF_EntryGrid5::FormDestroy() { MainTable.Close(); }

void TF_EntryGrid5::MainTableAfterOpen() { Ativa_Desativa_Botoes(); }
void TF_EntryGrid5::MainTableAfterPost() { Ativa_Desativa_Botoes(); }
void TF_EntryGrid5::MainTableAfterDelete() { Ativa_Desativa_Botoes(); }

void TF_EntryGrid5::B_LocalizaClick() {
    // Taking the focus away sends the control its focus-out event before a derived window does its
    // search. The base version searches nothing itself.
    if (QWidget* focused = focusWidget()) focused->clearFocus();
}

void TF_EntryGrid5::B_SairClick() { close(); }

void TF_EntryGrid5::B_FiltroClick() {
    // The release guard is declared after the dialog and so is destroyed first: F_FiltroGlobal2 is
    // null before the dialog goes, also when an exception leaves this method.
    std::unique_ptr<TF_FiltroGlobal2> dialog(new TF_FiltroGlobal2(this));
    F_FiltroGlobal2 = dialog.get();
    struct Release {
        TF_EntryGrid5* window;
        ~Release() { window->F_FiltroGlobal2 = nullptr; }
    } release{this};
    copyRows(Q_Criterio_Filtro2, dialog->Q_Criterio);
    dialog->Filtro(MainTable);
    // After a cancel or a rejected filter OK is false, and the stored criteria still describe the
    // filter that MainTable has.
    if (dialog->OK) copyRows(dialog->Q_Criterio, Q_Criterio_Filtro2);
}

void TF_EntryGrid5::B_PrintClick() {
    // Without a grid set by the derived window there is nothing to list. If several are set, Grid
    // wins over cxGridTV, and that over cxGridBandTV.
    if (!Grid && !cxGridTV && !cxGridBandTV) return;
    std::unique_ptr<TF_Listagem5> report(new TF_Listagem5);
    F_Listagem5 = report.get();
    // Destroyed before the report, so F_Listagem5 does not point to a deleted report after this
    // method.
    struct Release {
        ~Release() { F_Listagem5 = nullptr; }
    } release;
    if (Grid) {
        report->CriaRelatorio(*Grid);
    } else if (cxGridTV) {
        report->CriaRelatorio(*cxGridTV);
    } else {
        report->CriaRelatorio(*cxGridBandTV);
    }
    // In Portuguese, a window titled "Clientes" gets the report title "Listagem Clientes".
    report->QRLabel1.text = siLang_F_EntryGrid5->string(QStringLiteral("IDS_0")) + windowTitle();
    report->Preview();
}

// Sets the buttons from the rights and from whether MainTable has rows. With an open but empty
// table and no restrictions, B_Novo is enabled while B_Altera, B_Exclui and B_Print are disabled.
// Hidden ones among these last three keep the state they have.
void TF_EntryGrid5::Ativa_Desativa_Botoes() {
    B_Novo->setEnabled(!NO_Insert);
    const bool rows = MainTable.Active() && !MainTable.IsEmpty();
    if (!B_Altera->isHidden()) B_Altera->setEnabled(rows && !NO_Update);
    if (!B_Exclui->isHidden()) B_Exclui->setEnabled(rows && !NO_Delete);
    if (!B_Print->isHidden()) B_Print->setEnabled(rows);
    // The menu copies the button states only when it opens, but its shortcuts work while it is
    // closed, so these actions have to follow at once.
    const std::pair<QAction*, QToolButton*> follow[] = {
        {Novo1, B_Novo}, {Altera1, B_Altera}, {Exclui1, B_Exclui}, {Imprime1, B_Print}};
    for (const auto& [item, button] : follow) item->setEnabled(button->isEnabled());
}

// With key preview off, only keys that no control used reach the window.
void TF_EntryGrid5::keyPressEvent(QKeyEvent* event) {
    // Esc closes only the windows whose menu says so.
    if (event->key() == Qt::Key_Escape) return;
    // Stays false when FormKeyPress delivers no result, and the key then goes on to TForm.
    bool used = false;
    platform::ui::guarded(this, [&] { used = FormKeyPress(event->key()); });
    if (!used) TForm::keyPressEvent(event);
}

// Handles Return and the keypad's Enter, and leaves other keys to the caller. A focused grid is
// passed to enterKeyNavigation only if it is of the Classic kind; for other kinds the call is the
// same as with no grid focused.
bool TF_EntryGrid5::FormKeyPress(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    QWidget* active = focusWidget();
    DataGrid* grid = DataGrid::of(active);
    if (grid && grid->Kind() != platform::ui::GridKind::Classic) grid = nullptr;
    return enterKeyNavigation(this, grid ? active : nullptr);
}

// Rewrites the statement's ordering and runs the query again. The wait cursor is a local object,
// so it lasts until the query has opened and goes away on an exception too.
void TF_EntryGrid5::sortBy(Query& query, const QString& fieldName, const QString& direction) {
    platform::ui::WaitCursor hourglass;
    query.setSQL(sortedStatement(query.SQL(), fieldName, direction));
    query.Open();
}

// Finds the query through the column's parent grid and its data source. A column outside a
// DataGrid, a grid with no source or a data set that is not a Query makes the click do nothing.
void TF_EntryGrid5::CliqueTitulo(GridColumn* Column) {
    auto* grid = qobject_cast<DataGrid*>(Column->parent());
    auto* query = grid && grid->dataSource() ? dynamic_cast<Query*>(grid->dataSource()->DataSet()) : nullptr;
    if (!query) return;
    sortBy(*query, Column->FieldName(), {});
}

// Sorts by the view's focused column, not by the column passed in. The view is looked up by the
// object name of pGrid among this window's children, so that name has to be unique within the
// window.
void TF_EntryGrid5::CliqueTituloCxGrid(DataGrid* pGrid, GridColumn* /*Column*/) {
    GridColumn* focused = pGrid->FocusedColumn();
    auto* view = findChild<DataGrid*>(pGrid->objectName());
    auto* query = view && view->dataSource() ? dynamic_cast<Query*>(view->dataSource()->DataSet()) : nullptr;
    if (!focused || !query) return;
    // An ascending column turns to DESC; a descending or unsorted one gets ASC.
    const QString direction = IIf(focused->sortOrder() == platform::ui::SortOrder::Ascending, QStringLiteral("DESC"),
                                  QStringLiteral("ASC"))
                                  .toText();
    sortBy(*query, focused->FieldName(), direction);
}

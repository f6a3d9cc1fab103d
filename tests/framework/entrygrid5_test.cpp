/*
 * Tests the list window through a small derived window with two grids on one query. Opening the
 * window sets its buttons and menu items by the user's rights and the rows found; sorting and
 * filtering then rewrite the text of MainTable between its marker comments and open it again.
 * Dialogs do not wait for a user: answer() is called beforehand with the result and, where wanted,
 * a callback that runs while the dialog is up, and the fixture's shown list collects the titles.
 */
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/entrygrid5.h"
#include "framework/filtroglobal2.h"
#include "framework/listagem5.h"
#include "listfixture.h"
#include "platform/core/exceptions.h"
#include "platform/ui/langdispatcher.h"
#include "platform/ui/messagebox.h"

using namespace platform;
using namespace platform::ui;

namespace {

const QStringList kItems = {QStringLiteral("select id, nome, data_criacao, peso"), QStringLiteral("  from korva.item_lista"),
                            QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */"),
                            QStringLiteral("order by id")};

// A list window as the module's windows derive it: its grid, its query, one handler of
// its own.
class ItemWindow : public TF_EntryGrid5 {
public:
    explicit ItemWindow(const QStringList& sql = kItems) {
        setWindowTitle(QStringLiteral("Itens"));
        MainTable.setSQL(sql);
        auto* layout = new QVBoxLayout(ClientArea());
        editor = new QLineEdit(ClientArea());
        table = new GridTableView(ClientArea());
        table->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
        classic = new DBGrid(ClientArea());
        // The casts give the list one element type; the two grids are different classes with
        // DataGrid as their base.
        for (DataGrid* g : {static_cast<DataGrid*>(table), static_cast<DataGrid*>(classic)}) {
            for (const char* field : {"ID", "NOME", "PESO"}) {
                // The table view's columns carry its object name in front, as in
                // cxGrid1DBTableView1NOME. The classic grid is given no name here, so its columns
                // are found as plain NOME.
                GridColumn* c = g->CreateColumn(g->objectName() + QLatin1String(field));
                c->setFieldName(QLatin1String(field));
                c->setCaption(QLatin1String(field));
            }
            // Both grids show the same data source, so a new order of MainTable reaches both.
            g->setDataSource(DS_MainTable);
            layout->addWidget(g);
        }
        // Put above the grids; it gives the focus test a widget that is not a grid.
        layout->insertWidget(0, editor);
    }
    // Counts the calls instead of opening an editor, which shows that the base window's menu and
    // keys reach the override.
    void B_AlteraClick() override { ++alterations; }

    QLineEdit* editor;
    GridTableView* table;
    DBGrid* classic;
    int alterations = 0;
};

class EntryGridTest : public ListFixture {};

// Moves the query's own cursor and leaves it behind the last row.
QStringList names(platform::db::Query& q) {
    QStringList out;
    for (q.First(); !q.Eof(); q.Next()) out << q.FieldByName(QStringLiteral("NOME")).AsString();
    return out;
}

TEST_F(EntryGridTest, RightsAndRowsEnableTheButtonsAndTheirMenuItems) {
    const struct {
        const char* name;
        // These are prohibitions: 1 takes the right away, 0 leaves it.
        int noInsert, noUpdate, noDelete;
        bool rows;
        // With no rows, a visible print button is disabled, but a hidden one keeps its state, here
        // enabled.
        bool printHidden;
        bool novo, altera, exclui, print;
    } cases[] = {
        {"all allowed", 0, 0, 0, true, false, true, true, true, true},
        {"delete forbidden", 0, 0, 1, true, false, true, true, false, true},
        {"update forbidden", 0, 1, 0, true, false, true, false, true, true},
        {"insert forbidden, empty list", 1, 0, 0, false, false, false, false, false, false},
        {"empty list, print hidden and left as it was", 0, 0, 0, false, true, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before the window is made, so that the rights are in place when it opens.
        setRights(c.noInsert, c.noUpdate, c.noDelete);
        QStringList sql = kItems;
        // Index 3 lies between the two markers, where a condition belongs; this one is true for no
        // row.
        if (!c.rows) sql.insert(3, QStringLiteral("where 1 = 0"));
        ItemWindow window(sql);
        window.B_Print->setHidden(c.printHidden);
        window.show();
        // The criteria query is open for as long as the window is; closing the window closes it
        // too.
        EXPECT_TRUE(window.Q_Criterio_Filtro2.Active());
        EXPECT_EQ(window.B_Novo->isEnabled(), c.novo);
        EXPECT_EQ(window.B_Altera->isEnabled(), c.altera);
        EXPECT_EQ(window.B_Exclui->isEnabled(), c.exclui);
        EXPECT_EQ(window.B_Print->isEnabled(), c.print);
        // Each menu item must agree with its button, so the same expectations serve for both.
        EXPECT_EQ(window.Novo1->isEnabled(), c.novo);
        EXPECT_EQ(window.Altera1->isEnabled(), c.altera);
        EXPECT_EQ(window.Exclui1->isEnabled(), c.exclui);
        EXPECT_EQ(window.Imprime1->isEnabled(), c.print);
        window.close();
        EXPECT_FALSE(window.Q_Criterio_Filtro2.Active());
    }
}

TEST_F(EntryGridTest, MenuItemsAndShortcutsReachTheDerivedHandler) {
    setRights(0, 0, 0);
    ItemWindow window;
    window.show();
    // Qt delivers shortcuts to the active window only.
    QApplication::setActiveWindow(&window);
    window.Altera1->trigger();
    EXPECT_EQ(window.alterations, 1);
    QTest::keyClick(&window, Qt::Key_Return, Qt::AltModifier);
    // One more than before: the shortcut runs the handler once, not once for the menu and again
    // for the button.
    EXPECT_EQ(window.alterations, 2);
    EXPECT_EQ(window.Filtro1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QTest::keyClick(&window, Qt::Key_Escape);  // not a close key of this window
    EXPECT_TRUE(window.isVisible());
    window.Sair1->trigger();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(EntryGridTest, TranslatesCaptionsListingTitleAndMessageBoxes) {
    LangDispatcher dispatcher;
    ItemWindow window;
    // Language 3 gives English captions and language 2 Spanish ones. The window is already built,
    // so its texts have to change in place.
    dispatcher.setActiveLanguage(3);
    EXPECT_EQ(window.B_Sair->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(window.Novo1->text(), QStringLiteral("&New"));
    EXPECT_EQ(window.siLang_F_EntryGrid5->string(QStringLiteral("IDS_0")), QStringLiteral("Report"));
    dispatcher.setActiveLanguage(2);
    EXPECT_EQ(window.B_Localiza->text(), QStringLiteral("En&contra"));
    EXPECT_EQ(window.B_Pesquisa_Principal->text(), QStringLiteral("&Pesquisa"));
    QString title;
    // Must be set before MessageDlg, which returns only when the box has been answered; the
    // callback is the one chance to read the title.
    answer(mrOk, [&](const ModalRequest& r) { title = r.title; });
    MessageDlg(QStringLiteral("?"), MsgDlgType::mtInformation, {MsgDlgBtn::mbOK});
    EXPECT_EQ(title, QStringLiteral("Informacíon"));
}

TEST_F(EntryGridTest, TitleSortingRewritesTheOrderLines) {
    setRights(0, 0, 0);
    ItemWindow window;
    window.show();
    // Two clicks in a row show that the second order replaces the first instead of being added to
    // it.
    window.CliqueTitulo(window.classic->ColumnByName(QStringLiteral("NOME")));
    window.CliqueTitulo(window.classic->ColumnByName(QStringLiteral("PESO")));
    // The first three lines are untouched, and the original "order by id" below the marker is
    // gone.
    EXPECT_EQ(window.MainTable.SQL(), (kItems.mid(0, 3) + QStringList{"/* Clausula ORDER BY */", "ORDER BY \"PESO\""}));
    EXPECT_EQ(names(window.MainTable), (QStringList{"Picanha", "Alcatra", "Lombo", "Pernil"}));

    // A condition below the WHERE marker stays; no ORDER BY marker yet: both lines appended.
    const QStringList filtered = {"select id, nome, peso from korva.item_lista", "/* Clausula WHERE */",
                                  "WHERE peso > 5"};
    // This text ends with its condition, so there is nothing to replace.
    window.MainTable.setSQL(filtered);
    window.CliqueTitulo(window.classic->ColumnByName(QStringLiteral("NOME")));
    EXPECT_EQ(window.MainTable.SQL(), (filtered + QStringList{"/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));

    // The table view sorts its focused column the other way round from its order.
    GridColumn* nome = window.table->ColumnByName(QStringLiteral("cxGrid1DBTableView1NOME"));
    // The table view's handler goes by the focused column, so the second argument can be null.
    window.table->setFocusedColumn(nome);
    nome->setSortOrder(SortOrder::Ascending);
    window.CliqueTituloCxGrid(window.table, nullptr);
    EXPECT_EQ(window.MainTable.SQL().last(), QStringLiteral("ORDER BY \"NOME\" DESC"));
    // Picanha would come first in descending order, but the condition peso > 5 from the filtered
    // text still holds and leaves it out.
    EXPECT_EQ(names(window.MainTable).first(), QStringLiteral("Pernil"));
    nome->setSortOrder(SortOrder::Descending);
    window.CliqueTituloCxGrid(window.table, nullptr);
    EXPECT_EQ(window.MainTable.SQL().last(), QStringLiteral("ORDER BY \"NOME\" ASC"));

    // A name with a double quote is quoted, doubled; no column has it, so the database
    // refuses the order.
    GridColumn* odd = window.classic->CreateColumn(QStringLiteral("odd"));
    odd->setFieldName(QStringLiteral("NO\"ME"));
    window.MainTable.setSQL(kItems);
    // The text is rewritten before the query is opened, so the refused order can still be read
    // from it afterwards.
    EXPECT_THROW(window.CliqueTitulo(odd), Exception);
    EXPECT_EQ(window.MainTable.SQL().last(), QStringLiteral("ORDER BY \"NO\"\"ME\""));
    // A query that fails to open stays closed with its new text; the hourglass goes.
    window.MainTable.setSQL({QStringLiteral("select nome from korva.nao_existe")});
    EXPECT_THROW(window.CliqueTitulo(odd), Exception);
    // One line went in and four are there: the added lines stay even though the open failed.
    EXPECT_EQ(window.MainTable.SQL().size(), 4);
    EXPECT_FALSE(window.MainTable.Active());
    // Override cursors are stacked for the whole application, so one left behind by the exception
    // would stay over every window.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The dialog works on a copy of the window's criteria. The same criterion goes through a cancelled
// run and then an accepted one.
TEST_F(EntryGridTest, FilterCopiesCriteriaBackOnlyOnOk) {
    setRights(0, 0, 0);
    ItemWindow window;
    window.show();
    const auto addCriterion = [&](const QString& campo, const QString& valor) {
        // Field 0, the connector, is left unset; a first criterion needs none.
        window.Q_Criterio_Filtro2.Append();
        window.Q_Criterio_Filtro2.Fields(1).setAsString(campo);
        window.Q_Criterio_Filtro2.Fields(2).setAsString(QStringLiteral("MAIOR"));
        window.Q_Criterio_Filtro2.Fields(3).setAsString(valor);
        window.Q_Criterio_Filtro2.Post();
    };
    addCriterion(QStringLiteral("PESO"), QStringLiteral("5"));
    answer(mrCancel, [&](const ModalRequest&) {
        // The dialog exists only while it is shown, so it has to be looked at inside the callback.
        ASSERT_NE(window.F_FiltroGlobal2, nullptr);
        EXPECT_EQ(window.F_FiltroGlobal2->Q_Criterio.RecordCount(), 1);
        // Deletes from the dialog's copy. After Cancel the window must still have its criterion.
        window.F_FiltroGlobal2->Q_Criterio.Delete();
    });
    // click() returns once the dialog has been answered, so the checks can follow directly.
    window.B_Filtro->click();
    EXPECT_EQ(window.F_FiltroGlobal2, nullptr);
    EXPECT_EQ(window.Q_Criterio_Filtro2.RecordCount(), 1);
    EXPECT_EQ(window.MainTable.RecordCount(), 4);

    answer(mrOk);
    window.Filtro1->trigger();
    // Picanha is the one item not above 5; the others keep their order by id.
    EXPECT_EQ(names(window.MainTable), (QStringList{"Lombo", "Pernil", "Alcatra"}));
    // Still one: copying back replaces the window's criteria, otherwise there would be two now.
    EXPECT_EQ(window.Q_Criterio_Filtro2.RecordCount(), 1);
    EXPECT_EQ(window.Q_Criterio_Filtro2.Fields(1).AsString(), QStringLiteral("PESO"));
}

TEST_F(EntryGridTest, PrintListsTheFirstGridSetUnderTheTranslatedTitle) {
    setRights(0, 0, 0);
    ItemWindow window;
    window.show();
    answer(mrOk);
    // The window prints the grid it has been told of, and cxGridTV is not set yet.
    window.B_Print->click();  // no grid set: nothing
    EXPECT_TRUE(shown.isEmpty());

    window.cxGridTV = window.table;
    QString title;
    int columns = 0;
    // The report is gone when trigger() returns, so title and column count are copied out while it
    // is on view.
    answer(mrOk, [&](const ModalRequest&) {
        title = F_Listagem5->QRLabel1.text;
        columns = static_cast<int>(F_Listagem5->ColumnHeaderBand1.items.size());
    });
    window.Imprime1->trigger();
    EXPECT_EQ(shown, (QStringList{"Visualização"}));
    // The translated word followed by the window's title, Itens.
    EXPECT_EQ(title, QStringLiteral("Listagem Itens"));
    // One heading for each of the grid's columns ID, NOME and PESO.
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(F_Listagem5, nullptr);
}

TEST_F(EntryGridTest, EnterMovesTheClassicGridsColumnOrTheFocus) {
    setRights(0, 0, 0);
    ItemWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    // The keys go to the grid's inner table, not to the grid around it.
    window.classic->table().setFocus();
    window.classic->setSelectedIndex(2);
    QTest::keyClick(&window.classic->table(), Qt::Key_Return);
    // Column 2 is the last, so Enter wraps round to 0; the next one steps on to 1.
    EXPECT_EQ(window.classic->SelectedIndex(), 0);
    QTest::keyClick(&window.classic->table(), Qt::Key_Return);
    EXPECT_EQ(window.classic->SelectedIndex(), 1);

    window.editor->setFocus();
    QTest::keyClick(window.editor, Qt::Key_Return);
    // Outside a grid Enter acts like Tab. Which widget gets the focus is left open.
    EXPECT_NE(QApplication::focusWidget(), window.editor);
}

}  // namespace

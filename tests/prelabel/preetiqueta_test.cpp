/*
 * Drives the main pre-label window through its real widgets and compares what it shows with rows
 * the tests plant in the database. The shared fixture supplies the window, the database and
 * `shown`, a list of the captions and messages that came up. Data, and PORT.INI where a test has
 * one, must be in place before show() or before a change of line, since those are the moments the
 * window reads them. `shown` keeps growing, so tests empty it just before the action they check.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "platform/ui/datagrid.h"
#include "platform/ui/lookupcombobox.h"
#include "platform/ui/messagebox.h"
#include "prelabel/preetiqueta.h"
#include "prelabel/preetiquetaproduto.h"
#include "prelabel/preetiquetaquantidade.h"
#include "prelabel/prelabelfixture.h"
#include "support/gridcells.h"
#include "support/qstringprinter.h"

using namespace prelabeltest;
using platform::db::Query;

namespace {

// Compared with `shown`, where message texts and window captions stand side by side, so one
// comparison tells whether a click opened a window or was refused.
const QString kNoPort = QStringLiteral("A porta de impressão não foi selecionada!");

// The process works in a folder of its own, where the test puts PORT.INI.
class MainWindow : public PreLabelFixture {
protected:
    // The folder is made current after the base set-up has created the window. That is early
    // enough because PORT.INI is read when the window is shown, not when it is created.
    void SetUp() override {
        PreLabelFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    // Closes through `window`, so a test that frees the form must put a live one in its place. The
    // old folder is made current again before the temporary one is deleted along with the fixture.
    void TearDown() override {
        window->close();
        QDir::setCurrent(previous);
        PreLabelFixture::TearDown();
    }

    // Truncates, so a shorter content leaves nothing of the case before. The bytes go out
    // untranslated, which keeps the \r\n endings and the code page letters as the case spells
    // them.
    void writePortIni(const QByteArray& content) {
        QFile file(folder.filePath(QStringLiteral("PORT.INI")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // The balance rows as "product|order|left over|made today|total|consumed|open".
    QStringList balance() {
        QStringList rows;
        // This is the window's own dataset, not a copy: the walk moves its current row and leaves
        // it at the end.
        Query& q = window->MainTable;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList values;
            for (const char* f : {"CODIGO_PRODUTO", "ID_TABELA_PCP", "SOBRAS", "GERADAS_HOJE", "TOTAL", "CONSUMIDAS", "SALDO"})
                values << q.FieldByName(QLatin1String(f)).AsString();
            rows << values.join(QLatin1Char('|'));
        }
        // Sorted as text, so expectations start with the lowest product code and do not depend on
        // the order the query returns.
        rows.sort();
        return rows;
    }

    // As a click in the open list: the list hides, then the entry is chosen.
    void chooseLine(int index) {
        // The popup is opened and hidden first, so the window sees the change with its list
        // already closed. Index 0 is LINHA A and index 1 is LINHA B.
        window->DBLookupComboBox1->showPopup();
        window->DBLookupComboBox1->hidePopup();
        window->DBLookupComboBox1->setCurrentIndex(index);
        // Lets work the window posted for later run before the caller reads the balance or the
        // buttons.
        QCoreApplication::processEvents();
    }

    QTemporaryDir folder;
    QString previous;
};

// "PORTA1=" is seven characters long, so "PORTA1=LPT1" gives "LPT1"; the prefix itself is not
// checked, as the X case shows. The byte 0xC7 has to come out as Ç, which reading the file as
// UTF-8 would not give.
TEST_F(MainWindow, ThePortPresetIsTheFirstLineFromItsEighthCharacterTrimmed) {
    const struct {
        const char* name;
        QByteArray content;
        QString port;
    } cases[] = {
        {"a port", "PORTA1=LPT1\r\nPORTA2=COM1\r\n", QStringLiteral("LPT1")},
        {"blanks around it", "PORTA1=   tcp://printer:9100  \r\n", QStringLiteral("tcp://printer:9100")},
        {"any seven characters before it", "XXXXXXX/dev/usb/lp0", QStringLiteral("/dev/usb/lp0")},
        {"the code page's letters", "PORTA1=ETIQUETA_A\xc7OUGUE\n", QStringLiteral("ETIQUETA_AÇOUGUE")},
        {"seven characters", "PORTA1=\r\n", QString()},
        {"fewer than seven", "PORT\r\nPORTA2=LPT2\r\n", QString()},
        {"an empty file", "", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A port left over from before makes the empty cases meaningful: a PORT.INI whose first
        // line is too short clears the box, whereas a missing file leaves it alone.
        window->ComboBox1->setCurrentText(QStringLiteral("COM4"));
        writePortIni(c.content);
        window->show();
        EXPECT_EQ(window->ComboBox1->currentText(), c.port);
        // Closed so that the next case's show() reads the new file.
        window->close();
    }
}

// No PORT.INI is written here, so the fresh folder has none. The second show() must not reset what
// was typed before the close.
TEST_F(MainWindow, WithoutAPortPresetThePortStaysAsTheOperatorLeftIt) {
    window->show();
    EXPECT_EQ(window->ComboBox1->currentText(), QString());
    window->ComboBox1->setCurrentText(QStringLiteral("LPT2"));
    window->close();
    window->show();
    EXPECT_EQ(window->ComboBox1->currentText(), QStringLiteral("LPT2"));
}

TEST_F(MainWindow, ListsTheUsersActiveConveyorLinesOfPermittedCompaniesAndShowsTheFirst) {
    window->show();
    QStringList lines;
    for (int i = 0; i < window->DBLookupComboBox1->count(); ++i) lines << window->DBLookupComboBox1->itemText(i);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("LINHA A"), QStringLiteral("LINHA B")}));
    EXPECT_EQ(window->DBLookupComboBox1->currentText(), QStringLiteral("LINHA A"));
    EXPECT_FALSE(window->noLinesHint->isVisible());
    // The combo box text and the query's current row are checked apart, because the list could
    // show LINHA A while the query stood on another line.
    EXPECT_EQ(window->Q_Empresa.FieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).AsFloat(), kLineA);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pré Etiqueta"));
    EXPECT_EQ(window->B_Pesquisa_Principal->text(), QStringLiteral("Etiqueta Produto"));
    EXPECT_EQ(window->B_Filtro->text(), QStringLiteral("Etiqueta Quantidade"));
    // isHidden() tells that the button itself was hidden; isVisible() would also be false if just
    // a parent were not on screen.
    for (QToolButton* hidden : {window->B_Novo, window->B_Altera, window->B_Exclui, window->B_Print})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_FALSE(window->B_Pesquisa_Principal->isHidden());
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
}

// The third argument of addPreLabel is the age in days: 0 is today, 1 yesterday. Rows are planted
// one by one because equal ones must be counted separately, not merged.
TEST_F(MainWindow, TheBalanceCountsEveryPreLabelOfTheLineByItsDayAndBox) {
    addPreLabel(kLineA, kPicanha, 1, State::Consumed);  // yesterday's, boxed: not counted
    addPreLabel(kLineA, kPicanha, 1);                   // two equal left-overs count twice
    addPreLabel(kLineA, kPicanha, 1);
    addPreLabel(kLineA, kPicanha, 9, State::Entered);   // an entry without a box is still left over
    addPreLabel(kLineA, kPicanha, 0);
    addPreLabel(kLineA, kPicanha, 0, State::Entered);
    addPreLabel(kLineA, kPicanha, 0, State::Consumed);
    addPreLabel(kLineA, kAlcatra, 0, State::Open, 801.0);
    addPreLabel(kLineA, kAlcatra, 0, State::Consumed, 801.0);
    addPreLabel(kLineB, kPicanha, 0);                   // another line
    window->show();
    // For 10001 the left-overs are the two open ones of yesterday and the entered one from 9 days
    // ago, 3; today's are open, entered and consumed, 3. Total 6, less today's 1 consumed, leaves
    // 5. For 10002, order 801 has 2 made today, 1 consumed and 1 open.
    EXPECT_EQ(balance(), (QStringList{QStringLiteral("10001|Nenhuma OP vinculada|3|3|6|1|5"),
                                      QStringLiteral("10002|801|0|2|2|1|1")}));
    EXPECT_TRUE(window->cxGrid1DBTableView1ID_TABELA_PCP->Visible());
    EXPECT_EQ(window->cxGrid1DBTableView1Column2->GroupIndex(), 0);
    EXPECT_EQ(window->cxGrid1DBTableView1ID_TABELA_PCP->GroupIndex(), 1);
    // Grouped by family, then order; numbers with thousands separators and no decimals.
    const platform::ui::GridModel& grid = window->cxGrid1DBTableView1->model();
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row) texts << grid.cellText(row, 0);
    // The first row on screen is the outermost group, so its text has to carry the family's name.
    EXPECT_TRUE(texts.first().contains(QStringLiteral("TRASEIRO"))) << texts.join(QLatin1Char(',')).toStdString();
}

// The lines differ in product and in count, one 10001 against two 10002, so a balance kept from
// the previous line cannot pass for the new one.
TEST_F(MainWindow, SwitchingLinesSetsTheButtonsAndOrderColumnAndReloads) {
    addPreLabel(kLineA, kPicanha, 0);
    addPreLabel(kLineB, kAlcatra, 0);
    addPreLabel(kLineB, kAlcatra, 0);
    window->show();
    EXPECT_TRUE(window->B_Filtro->isEnabled());
    EXPECT_EQ(balance(), QStringList{QStringLiteral("10001|Nenhuma OP vinculada|0|1|1|0|1")});

    chooseLine(1);
    EXPECT_FALSE(window->B_Filtro->isEnabled());
    EXPECT_FALSE(window->cxGrid1DBTableView1ID_TABELA_PCP->Visible());
    EXPECT_EQ(balance(), QStringList{QStringLiteral("10002|Nenhuma OP vinculada|0|2|2|0|2")});

    // Going back proves that the button and the column are switched on again, not just off.
    chooseLine(0);
    EXPECT_TRUE(window->B_Filtro->isEnabled());
    EXPECT_TRUE(window->cxGrid1DBTableView1ID_TABELA_PCP->Visible());
    EXPECT_EQ(balance(), QStringList{QStringLiteral("10001|Nenhuma OP vinculada|0|1|1|0|1")});
}

TEST_F(MainWindow, ChangingTheLineWithTheKeyboardReloadsAndSetsTheButtonsAndKeepsTheFocus) {
    addPreLabel(kLineA, kPicanha, 0);
    addPreLabel(kLineB, kAlcatra, 0);
    addPreLabel(kLineB, kAlcatra, 0);
    window->show();
    // A widget has the keyboard focus only while its window is the active one, so without this the
    // hasFocus() checks below would fail.
    QApplication::setActiveWindow(window);
    platform::ui::DBLookupComboBox* lines = window->DBLookupComboBox1;
    lines->setFocus();
    const QString lineA = QStringLiteral("10001|Nenhuma OP vinculada|0|1|1|0|1");
    const QString lineB = QStringLiteral("10002|Nenhuma OP vinculada|0|2|2|0|2");
    const struct {
        const char* name;
        std::function<void()> press;
        QString line;
        bool quantity;
        bool orders;
        QString balance;
    } steps[] = {
        {"arrow down", [&] { QTest::keyClick(lines, Qt::Key_Down); }, QStringLiteral("LINHA B"), false, false, lineB},
        {"arrow up", [&] { QTest::keyClick(lines, Qt::Key_Up); }, QStringLiteral("LINHA A"), true, true, lineA},
        // The next entry with that letter.
        {"typing a letter", [&] { QTest::keyClicks(lines, QStringLiteral("L")); }, QStringLiteral("LINHA B"), false, false,
         lineB},
        {"home", [&] { QTest::keyClick(lines, Qt::Key_Home); }, QStringLiteral("LINHA A"), true, true, lineA},
    };
    // The steps depend on their order, each starting from the line the one before left: down goes
    // from A to B, up returns to A, the letter L moves to B, home returns to A.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.press();
        QCoreApplication::processEvents();
        EXPECT_EQ(lines->currentText(), step.line);
        // The list's key and the query's row must move together; the balance and the buttons could
        // otherwise belong to a line other than the one displayed.
        EXPECT_EQ(window->DBLookupComboBox1->KeyValue().toText(),
                  window->Q_Empresa.FieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).AsString());
        EXPECT_EQ(window->B_Filtro->isEnabled(), step.quantity);
        EXPECT_EQ(window->cxGrid1DBTableView1ID_TABELA_PCP->Visible(), step.orders);
        EXPECT_EQ(balance(), QStringList{step.balance});
        EXPECT_TRUE(lines->hasFocus());
    }
}

TEST_F(MainWindow, ThePopupOffersTheShownButtonsUnderTheirCaptionsAndHiddenOnesDoNothing) {
    window->show();
    // Without a port, the quantity entry triggered at the end would bring up the missing port
    // message instead of its window.
    window->ComboBox1->setCurrentText(QStringLiteral("LPT1"));
    window->PopupMenu1->popup(window->mapToGlobal(QPoint(10, 10)));
    QStringList offered;
    // Read while the menu is open, so that whatever is set as it opens is included.
    for (QAction* item : window->PopupMenu1->actions()) {
        if (item->isVisible() && !item->isSeparator()) offered << item->text();
    }
    window->PopupMenu1->close();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Etiqueta Quantidade"), QStringLiteral("&Sair")}));
    // Triggering the actions directly bypasses the menu, where they cannot be clicked. They must
    // bring up nothing and must not close the window.
    for (QAction* hidden : {window->Novo1, window->Altera1, window->Exclui1, window->Imprime1}) {
        SCOPED_TRACE(hidden->objectName().toStdString());
        shown.clear();
        hidden->trigger();
        EXPECT_EQ(shown, QStringList());
        EXPECT_TRUE(window->isVisible());
    }
    shown.clear();
    window->Filtro1->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Pré Etiqueta Quantidade")});
}

// Colours as drawn: headers, the group-by box, and group rows whose caption reads on
// their grey.
TEST_F(MainWindow, TheRenderedGridShowsTheLookWithReadableGroupRows) {
    // One pre-label is enough to give the grid the group row that is examined below.
    addPreLabel(kLineA, kPicanha, 0);
    window->resize(1000, 600);
    window->show();
    QApplication::processEvents();
    platform::ui::DataGrid& grid = *window->cxGrid1DBTableView1;
    ASSERT_TRUE(grid.groupByBox()->isVisible());
    const QImage box = grid.groupByBox()->grab().toImage();
    // Sampled close to the corner, away from any text in the box.
    EXPECT_EQ(box.pixelColor(2, 2), QColor(0x3A, 0x6E, 0xA5));

    QHeaderView* header = grid.table().horizontalHeader();
    const int produto = grid.indexOf(window->cxGrid1DBTableView1Column1);
    const QImage titles = header->grab().toImage();
    // Three pixels into the product column's title, taken from the section's position because the
    // column need not start at the left edge.
    EXPECT_EQ(titles.pixelColor(header->sectionViewportPosition(produto) + 3, 3), QColor(0xDE, 0xDE, 0xBC));

    ASSERT_TRUE(grid.model().isGroupRow(0));
    const QImage rows = grid.table().viewport()->grab().toImage();
    const QRect group = grid.table().visualRect(grid.model().index(0, grid.model().groupTextColumn));
    const QColor grey(0x80, 0x80, 0x80);
    // Taken near the right edge, beyond the caption, so the pixel is background and not ink.
    EXPECT_EQ(rows.pixelColor(rows.width() - 4, group.center().y()), grey);
    // The caption's ink: dark enough on the grey for 4.5:1.
    double darkest = 1;
    // Letter edges are blended with the grey, so the darkest pixel found stands for the ink. The
    // background alone has a lightness of about 0.5, so a white or missing caption fails the limit
    // of 0.1.
    for (int x = group.left(); x < std::min(group.left() + 200, rows.width()); ++x) {
        for (int y = group.top(); y <= group.bottom(); ++y) darkest = std::min(darkest, double(rows.pixelColor(x, y).lightnessF()));
    }
    EXPECT_LT(darkest, 0.1);
}

// At 1366x768 every title and value reads whole; the description has the spare width,
// the numbers keep to theirs.
TEST_F(MainWindow, AtTheSmallestScreenEveryTitleAndValueReadsWhole) {
    // Gives all products one long description, so that column really needs its width.
    db->execute(QStringLiteral("update korva_ven.produto set descricao = 'ALCATRA COMPLETA RESFRIADA'"));
    addPreLabel(kLineA, kPicanha, 0);
    addPreLabel(kLineA, kAlcatra, 1);
    window->show();
    // show() maximizes the window, so that state has to be cleared before the size asked for can
    // take effect.
    window->setWindowState(Qt::WindowNoState);
    window->resize(1366, 768);
    QApplication::processEvents();
    platform::ui::DataGrid& grid = *window->cxGrid1DBTableView1;
    for (platform::ui::GridColumn* column : grid.Columns()) {
        if (grid.table().isColumnHidden(grid.indexOf(column))) continue;
        EXPECT_EQ(testsupport::cutTexts(grid, column), QStringList()) << column->objectName().toStdString();
    }
    // Group captions span the grid: they do not widen the column they start in.
    const int product = grid.table().columnWidth(grid.indexOf(window->cxGrid1DBTableView1Column1));
    // Compares the product column with the drawn width of the first group caption: had the caption
    // been counted in sizing the column, the column would be at least that wide.
    EXPECT_LT(product, QFontMetrics(grid.table().font()).horizontalAdvance(grid.model().cellText(0, grid.model().groupTextColumn)));
    const int description = grid.table().columnWidth(grid.indexOf(window->cxGrid1DBTableView1Column3));
    for (platform::ui::GridColumn* number : {window->cxGrid1DBTableView1Column4, window->cxGrid1DBTableView1Column8})
        EXPECT_LT(grid.table().columnWidth(grid.indexOf(number)) * 3, description) << number->objectName().toStdString();
}

TEST_F(MainWindow, WithoutLinesEverySettingReadsZeroAndTheBalanceIsEmpty) {
    // Done before show(), which fills the list of lines.
    db->execute(QStringLiteral("delete from korva_pcp.usuario_linha_producao"));
    addPreLabel(kLineA, kPicanha, 0);
    window->show();
    EXPECT_EQ(window->DBLookupComboBox1->count(), 0);
    EXPECT_TRUE(window->noLinesHint->isVisible());
    EXPECT_EQ(window->noLinesHint->text(),
              QStringLiteral("Nenhuma linha de produção ativa, com esteira automatizada, está atribuída a este usuário."));
    // With no current line the settings read as zero, which gives the same state as LINHA B: no
    // quantity labels and no order column.
    EXPECT_FALSE(window->B_Filtro->isEnabled());
    EXPECT_FALSE(window->cxGrid1DBTableView1ID_TABELA_PCP->Visible());
    EXPECT_TRUE(window->MainTable.IsEmpty());
    // With a port chosen, the product window still opens although there is no line, so the port is
    // the condition being met here.
    window->ComboBox1->setCurrentText(QStringLiteral("LPT1"));
    shown.clear();
    window->B_Pesquisa_Principal->click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Pré Etiqueta Produto")});
}

// The three blanks are a text that is not empty, so testing for an empty string alone would let
// them through. Both buttons can be tried because LINHA A, shown first, leaves the quantity button
// enabled; click() does nothing on a disabled one.
TEST_F(MainWindow, AnEmptyOrBlankPortOpensNeitherPrintWindow) {
    window->show();
    const struct {
        const char* port;
        bool opens;
    } cases[] = {{"", false}, {"   ", false}, {" LPT1 ", true}};
    for (const auto& c : cases) {
        for (QToolButton* button : {window->B_Pesquisa_Principal, window->B_Filtro}) {
            SCOPED_TRACE(std::string(c.port) + " " + button->objectName().toStdString());
            window->ComboBox1->setCurrentText(QLatin1String(c.port));
            shown.clear();
            button->click();
            const QString opened = button == window->B_Filtro ? QStringLiteral("Pré Etiqueta Quantidade")
                                                              : QStringLiteral("Pré Etiqueta Produto");
            EXPECT_EQ(shown, QStringList{c.opens ? opened : kNoPort});
        }
    }
    // The last case left " LPT1 " in the box, and the port handed on comes without the blanks.
    EXPECT_EQ(window->portaImpressora(), QStringLiteral("LPT1"));
}

// Both child windows are owned by the main window as its Qt children, and they exist, still
// hidden, before it is first shown.
TEST_F(MainWindow, TheChildWindowsLiveExactlyAsLongAsTheMainWindow) {
    ASSERT_NE(F_PreEtiquetaQuantidade, nullptr);
    ASSERT_NE(F_PreEtiquetaProduto, nullptr);
    EXPECT_EQ(F_PreEtiquetaQuantidade->parent(), window);
    EXPECT_EQ(F_PreEtiquetaProduto->parent(), window);
    EXPECT_FALSE(F_PreEtiquetaQuantidade->isVisible());
    FreeForm(window);
    // The globals must be null after the main window is freed, or code testing them would reach
    // destroyed windows.
    EXPECT_EQ(F_PreEtiquetaQuantidade, nullptr);
    EXPECT_EQ(F_PreEtiquetaProduto, nullptr);
    // A second main window must bring its own children. Storing it in `window` also gives TearDown
    // a live form to close.
    window = CreateForm<TF_PreEtiqueta>();
    F_PreEtiqueta = window;
    ASSERT_NE(F_PreEtiquetaQuantidade, nullptr);
    EXPECT_EQ(F_PreEtiquetaQuantidade->parent(), window);
}

}  // namespace

/*
 * Drives the quantity window with simulated keys and clicks, and checks the grid rows, the
 * messages shown and what reaches a local TCP listener standing in for the printer. A typical test
 * types rows, clicks the print button, waits for the background workers and only then reads the
 * labels and the row statuses. The order matters: printing stays disabled while a new row is open,
 * and a status can still change until the workers' outcomes have been processed. The messages
 * gather in shown, so each test can compare the whole conversation in order.
 */
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "platform/ui/backgroundwork.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messagebox.h"
#include "prelabel/preetiqueta.h"
#include "prelabel/preetiquetaquantidade.h"
#include "prelabel/prelabelfixture.h"
#include "support/qstringprinter.h"
#include "support/tcplistener.h"

using namespace prelabeltest;

namespace {

const QString kAsk = QStringLiteral("Deseja enviar os dados para impressora?");
const QString kDone = QStringLiteral("Impressão finalizada");

// The main window on line A with a TCP printer as its port, and the quantity window
// open beside it as the operator sees it.
class QuantityWindow : public PreLabelFixture {
protected:
    // The base set-up goes first because window is used right after it. The listener already has
    // its port here, since it is a member built with the fixture, before SetUp runs.
    void SetUp() override {
        PreLabelFixture::SetUp();
        window->show();
        window->ComboBox1->setCurrentText(QStringLiteral("tcp://127.0.0.1:") + QString::number(printer.port()));
        open();
    }
    // Closes in the reverse order of opening, the quantity window before the main one, and both
    // before the base fixture tears down.
    void TearDown() override {
        quantity().close();
        window->close();
        PreLabelFixture::TearDown();
    }

    static TF_PreEtiquetaQuantidade& quantity() { return *F_PreEtiquetaQuantidade; }
    static QTableView& table() { return quantity().cxGrid1DBTableView1->table(); }

    // Activation and focus are both needed: type and escape start from
    // QApplication::focusWidget(), and a key sent to another widget would never reach the grid.
    void open() {
        quantity().show();
        QApplication::setActiveWindow(&quantity());
        table().setFocus();
    }

    // Types a cell's text as the operator does and leaves the cell with Tab (or Enter):
    // the first key opens the cell, or replaces the text of the cell that Tab opened.
    static void type(const QString& text, Qt::Key leave = Qt::Key_Tab) {
        // Focus tells which of the two cases applies. With "12" and the table focused, "1" goes to
        // the table and opens an editor, focus is read again to find that editor, and "2" goes
        // there. If an editor is already open, Ctrl+A selects its content so that the typed text
        // replaces it. The text must not be empty, as its first character is read without a check.
        QWidget* editor = QApplication::focusWidget();
        if (editor == &table()) {
            QTest::keyClick(&table(), text.at(0).toLatin1());
            editor = QApplication::focusWidget();
            QTest::keyClicks(editor, text.mid(1));
        } else {
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, text);
        }
        QTest::keyClick(editor, leave);
    }
    // Esc leaves the cell being typed, a second one drops the new row.
    static void escape() {
        // With no editor open the first Esc is skipped, so that exactly one Esc reaches the table
        // and drops the new row.
        if (QWidget* editor = QApplication::focusWidget(); editor != &table()) QTest::keyClick(editor, Qt::Key_Escape);
        QTest::keyClick(&table(), Qt::Key_Escape);
    }
    // Rows of pieces and labels; the new row that follows is dropped.
    static void typeRows(const std::vector<std::pair<int, int>>& rows) {
        for (const auto& [pieces, labels] : rows) {
            type(QString::number(pieces));
            type(QString::number(labels));
        }
        // Leaving the last labels cell has already opened another row. Until it is dropped the
        // dataset stays in insert mode and the print button stays off.
        escape();
    }

    static QStringList statuses() {
        QStringList out;
        platform::db::Query& q = quantity().MainTable;
        // Walks the dataset's own cursor and leaves it at the end, so a test that depends on the
        // current row must position it again after this call.
        for (q.First(); !q.Eof(); q.Next()) out << q.FieldByName(QStringLiteral("SITUACAO")).AsString();
        return out;
    }

    static void waitForWorkers() {
        QElapsedTimer clock;
        clock.start();
        // Events have to be processed while waiting, because the workers post their outcomes to
        // this thread. The 60 second limit keeps a stuck worker from hanging the test run.
        while (platform::ui::BackgroundWork::running() > 0 && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // A failed ASSERT returns from this helper only; the calling test goes on with its own
        // checks.
        ASSERT_EQ(platform::ui::BackgroundWork::running(), 0);
        // The outcomes the workers posted before ending.
        QCoreApplication::processEvents();
    }

    QStringList labels(size_t count) {
        QStringList out;
        // Waits up to ten seconds for the wanted number of connections and treats each one as one
        // label. "^XA^FD12/30^FS^XZ" becomes "12/30", in the order of the list.
        for (const QByteArray& b : printer.waitForConnections(count, std::chrono::seconds(10)))
            out << QString::fromUtf8(b).remove(QStringLiteral("^XA^FD")).remove(QStringLiteral("^FS^XZ")).trimmed();
        return out;
    }

    testsupport::TcpListener printer;
};

TEST_F(QuantityWindow, OpensWithOneNewRowAndPrintingOffUntilTheRowIsPosted) {
    EXPECT_EQ(quantity().windowTitle(), QStringLiteral("Pré Etiqueta Quantidade"));
    EXPECT_EQ(quantity().B_Print->text(), QStringLiteral("&Imprimir"));
    for (QToolButton* hidden : {quantity().B_Novo, quantity().B_Altera, quantity().B_Exclui, quantity().B_Filtro,
                                quantity().B_Localiza})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    // The window opens with the dataset already inserting, and the status has its default before a
    // key is pressed.
    EXPECT_EQ(quantity().MainTable.State(), platform::db::DatasetState::Insert);
    EXPECT_EQ(quantity().MainTable.FieldByName(QStringLiteral("SITUACAO")).AsString(), QStringLiteral("Não enviado"));
    EXPECT_FALSE(quantity().B_Print->isEnabled());
    type(QStringLiteral("12"));
    EXPECT_FALSE(quantity().B_Print->isEnabled());
    type(QStringLiteral("30"));
    EXPECT_FALSE(quantity().B_Print->isEnabled());  // Tab went on to a new row
    escape();
    EXPECT_TRUE(quantity().B_Print->isEnabled());
    EXPECT_EQ(quantity().MainTable.RecordCount(), 1);
}

// Enter moves on like Tab; past the last cell it opens a new row, and the window says
// why printing waits until that row is typed or dropped.
TEST_F(QuantityWindow, EnterGoesFromCellToCellAndARowBeingTypedIsExplained) {
    EXPECT_TRUE(quantity().rowHint->isVisibleTo(&quantity()));
    type(QStringLiteral("12"), Qt::Key_Return);
    EXPECT_EQ(table().currentIndex().column(), quantity().cxGrid1DBTableView1->indexOf(quantity().cxGrid1DBTableView1Column2));
    type(QStringLiteral("30"), Qt::Key_Return);
    // Row index 1 is the second row: Enter on the last cell posted the first row and opened the
    // next one at its first column.
    EXPECT_EQ(table().currentIndex().row(), 1);
    EXPECT_EQ(table().currentIndex().column(), 0);
    EXPECT_FALSE(quantity().B_Print->isEnabled());
    EXPECT_TRUE(quantity().rowHint->isVisibleTo(&quantity()));
    EXPECT_TRUE(quantity().rowHint->text().contains(QStringLiteral("Esc")));
    escape();
    EXPECT_TRUE(quantity().B_Print->isEnabled());
    EXPECT_FALSE(quantity().rowHint->isVisibleTo(&quantity()));
    EXPECT_EQ(statuses(), QStringList{QStringLiteral("Não enviado")});
}

TEST_F(QuantityWindow, TheHiddenButtonsShortcutsDoNothingAndKeepTheTypedRows) {
    typeRows({{12, 30}, {6, 10}});
    // Cleared so that anything found in the loop comes from the shortcuts alone.
    shown.clear();
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_F, QKeyCombination(Qt::Key_Insert), Qt::CTRL | Qt::Key_Delete,
                                      Qt::ALT | Qt::Key_Return}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        QTest::keyClick(&table(), key.key(), key.keyboardModifiers());
        EXPECT_EQ(shown, QStringList());
        EXPECT_EQ(quantity().MainTable.RecordCount(), 2);
        EXPECT_TRUE(quantity().isVisible());
    }
}

TEST_F(QuantityWindow, ARowWithoutPiecesOrLabelsIsRefusedAndTheStatusCannotBeTyped) {
    const struct {
        const char* name;
        const char* pieces;
        const char* labels;
    } cases[] = {{"no labels", "12", "0"}, {"no pieces", "0", "30"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already opened the window; closing and reopening it gives each case an empty
        // grid, free of the row refused before it.
        quantity().close();
        open();
        type(QLatin1String(c.pieces));
        type(QLatin1String(c.labels));
        // A refused row stays in insert mode and is not counted, hence a record count of 0
        // although the row is still on screen.
        EXPECT_EQ(quantity().MainTable.State(), platform::db::DatasetState::Insert);
        EXPECT_EQ(quantity().MainTable.RecordCount(), 0);
        EXPECT_FALSE(quantity().B_Print->isEnabled());
    }
    const platform::ui::GridModel& model = quantity().cxGrid1DBTableView1->model();
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(QuantityWindow, EachRowBecomesOneRequestInRowOrderWithItsPiecesAsTheBoxNumber) {
    // The value 1000 also checks that no thousands separator gets into the label: "1000/5" is
    // expected.
    typeRows({{12, 30}, {6, 20}, {1000, 5}});
    quantity().B_Print->click();
    waitForWorkers();
    EXPECT_EQ(labels(3), (QStringList{QStringLiteral("12/30"), QStringLiteral("6/20"), QStringLiteral("1000/5")}));
    EXPECT_EQ(statuses(), (QStringList{QStringLiteral("Enviado"), QStringLiteral("Enviado"), QStringLiteral("Enviado")}));
    EXPECT_EQ(shown, (QStringList{kAsk, kDone}));
}

// The rows are handed over in batches, the window handling its events between them (the
// first right after the first row's label) while operator input waits.
TEST_F(QuantityWindow, TheWindowHandlesItsEventsWhileItHandsOverItsRows) {
    printer.answerHostStatus(testsupport::hostStatusReply(false, false, false));
    typeRows({{12, 30}, {6, 20}, {1000, 5}});
    // Puts the cursor on row 3, so that a current row of 1 seen later can only come from the print
    // run moving there.
    quantity().MainTable.Last();
    shown.clear();
    bool entreLotes = false;
    QTimer volta;
    volta.setInterval(0);
    QObject::connect(&volta, &QTimer::timeout, [&] {
        // Latches once true. One message in shown means the question has been asked and the
        // closing message has not come yet; together with row 1 being current, this places the
        // timer event inside the hand-over.
        entreLotes = entreLotes || (shown.size() == 1 && quantity().MainTable.RecNo() == 1);
    });
    volta.start();
    quantity().B_Print->click();
    // Stopped before waitForWorkers, whose own event processing could otherwise fire the timer and
    // blur what is being measured.
    volta.stop();
    waitForWorkers();
    EXPECT_TRUE(entreLotes);
    EXPECT_EQ(labels(3), (QStringList{QStringLiteral("12/30"), QStringLiteral("6/20"), QStringLiteral("1000/5")}));
    EXPECT_EQ(statuses(), (QStringList{QStringLiteral("Enviado"), QStringLiteral("Enviado"), QStringLiteral("Enviado")}));
    EXPECT_EQ(shown, (QStringList{kAsk, kDone}));
}

TEST_F(QuantityWindow, RowsWhoseLabelsDidNotGoOutReadFailedAndTheRunSaysSoOnce) {
    quint16 closedPort;
    {
        // The listener lives only in this block. It supplies a port number that was just in use
        // and that nothing should be listening on once it is gone.
        const testsupport::TcpListener gone;
        closedPort = gone.port();
    }
    const QString port = QStringLiteral("tcp://127.0.0.1:") + QString::number(closedPort);
    window->ComboBox1->setCurrentText(port);
    typeRows({{12, 30}, {6, 20}, {1000, 5}});
    quantity().B_Print->click();
    waitForWorkers();
    EXPECT_EQ(statuses(), (QStringList{QStringLiteral("Falha no envio"), QStringLiteral("Falha no envio"),
                                       QStringLiteral("Falha no envio")}));
    // One message covers all three rows and takes the place of the closing one, with the count and
    // the port in its text.
    EXPECT_EQ(shown, (QStringList{kAsk, QStringLiteral("Impressas 0 de 3 etiquetas.\rProblemas ao abrir a porta ") + port +
                                            QStringLiteral(" da impressora !")}));
}

TEST_F(QuantityWindow, APrinterWithItsHeadOpenStopsTheOrderAndTheRowsStayUnsent) {
    // The third flag is the one that differs from the printing test above, and it leads to the
    // open head message.
    printer.answerHostStatus(testsupport::hostStatusReply(false, false, true));
    typeRows({{12, 30}, {6, 20}});
    quantity().B_Print->click();
    waitForWorkers();
    EXPECT_EQ(statuses(), (QStringList{QStringLiteral("Não enviado"), QStringLiteral("Não enviado")}));
    // Asks for zero connections, so there is nothing to wait for; the workers must have finished
    // before this check means anything.
    EXPECT_TRUE(labels(0).isEmpty());
    // Two rows but one query: the printer's state is asked once for the order, not once a row.
    EXPECT_EQ(printer.statusQueries(), 1u);
    EXPECT_EQ(shown, (QStringList{kAsk, QStringLiteral("A impressora tcp://127.0.0.1:%1 não pode imprimir: cabeça "
                                                       "aberta. Nenhuma etiqueta foi enviada.")
                                            .arg(printer.port())}));
}

TEST_F(QuantityWindow, NoAnswerNoPrinting) {
    typeRows({{12, 30}});
    // Set before the click, because the question is asked and answered while the click is being
    // handled.
    answerWith(platform::ui::mrNo);
    quantity().B_Print->click();
    waitForWorkers();
    EXPECT_EQ(shown, QStringList{kAsk});
    EXPECT_EQ(statuses(), QStringList{QStringLiteral("Não enviado")});
    EXPECT_EQ(printer.connectionCount(), 0u);
}

TEST_F(QuantityWindow, AnInactiveOrMissingLayoutFailsEveryRowWithAWarning) {
    const struct {
        const char* name;
        double layout;
        // The id as the warning prints it: "Layout (61)" for the inactive layout and "Layout ()"
        // for the missing one, where 99 does not appear.
        QString id;
    } cases[] = {{"inactive", kLayoutInactive, QStringLiteral("61")}, {"missing", 99, QString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->execute(QStringLiteral("update korva_pcp.linha_producao set id_layout_pre_etq_quantidade = :l "
                                   "where id_linha_producao = 1"),
                    {{QStringLiteral("l"), platform::db::ftFloat, c.layout}});
        // Both windows were open during the update, so both are closed and shown again to start
        // from the changed line.
        window->close();
        window->show();
        quantity().close();
        open();
        typeRows({{12, 30}, {6, 20}});
        shown.clear();
        quantity().B_Print->click();
        const QString warning = QStringLiteral("Layout (") + c.id +
                                QStringLiteral(") encontra-se Inativo! Alterar o layout no Produto Origem para "
                                               "prosseguir com a copia!");
        // Unlike an open head, a bad layout does not stop the run: each of the two rows gives its
        // own warning and the closing message still follows. This is checked before waiting for
        // workers, so messages and statuses must be complete when the click returns.
        EXPECT_EQ(shown, (QStringList{kAsk, warning, warning, kDone}));
        EXPECT_EQ(statuses(), (QStringList{QStringLiteral("Falha no envio"), QStringLiteral("Falha no envio")}));
    }
    waitForWorkers();
    EXPECT_EQ(printer.connectionCount(), 0u);
}

TEST_F(QuantityWindow, EveryShowingStartsEmptyAndTheScratchTableIsEmptiedAtShowAndClose) {
    const QString leftOver = QStringLiteral("insert into korva.clausula_in (numero, chave) values (7, 7)");
    const QString rows = QStringLiteral("select count(*) from korva.clausula_in");
    typeRows({{12, 30}});
    db->execute(leftOver);
    quantity().close();
    EXPECT_EQ(column(rows), QStringList{QStringLiteral("0")});
    // A second leftover, inserted while the window is closed, so that emptying at show is tested
    // apart from emptying at close.
    db->execute(leftOver);
    open();
    EXPECT_EQ(column(rows), QStringList{QStringLiteral("0")});
    EXPECT_EQ(quantity().MainTable.RecordCount(), 0);
    // The view counts the open new row and the record count does not, hence 1 against 0.
    EXPECT_EQ(quantity().MainTable.viewRowCount(), 1);
}

}  // namespace

/*
 * Drives the product pre-label window through its real controls and database and holds three
 * results against each other: the rows stored in korva_pcp.pre_etiqueta, the bytes that reach a
 * local TCP listener playing the printer, and the messages the operator sees. A test plants a
 * programme, and in piece mode usually piece rows, opens the window for one production line, ticks
 * products and prints. Dialog texts gather in mensagens and failures in erros, so the order and
 * number of entries there are part of what is checked. Labels may leave after the click has
 * returned, so tests wait for the workers or the listener before they count. Tests that reopen the
 * window within one run must first free the form and clear its pointers.
 */
#include <algorithm>
#include <functional>
#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "framework/form.h"
#include "hostdb/hostdb.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/langdispatcher.h"
#include "platform/ui/lookupcombobox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"
#include "prelabel/hlscolor.h"
#include "prelabel/preetiqueta.h"
#include "prelabel/preetiquetaproduto.h"
#include "prelabel/preetiquetaquantidade.h"
#include "prelabel/printerstatus.h"
#include "prelabel/printorder.h"
#include "printerlistener.h"
#include "produtofixture.h"
#include "support/gridcells.h"
#include "support/qstringprinter.h"
#include "support/serverdatabase.h"

using namespace produtofixture;
using testsupport::TcpListener;

namespace {

// The two messages that frame an order without trouble: the question before anything is done and
// the ending after it. Tests compare the whole list with this pair, so one extra dialog, such as a
// repeated warning, fails them.
const QString kPergunta = QStringLiteral("Deseja enviar os dados para impressora?");
const QString kFinalizada = QStringLiteral("Impressão finalizada");

// Each label as "pre-label id|product|pieces|order".
QStringList etiquetas(const std::vector<QByteArray>& recebidas) {
    // Keeps the order of arrival, which the order tests depend on. With the wrapper taken off,
    // ^XA^FD7|P-KG|0|-^FS^XZ becomes 7|P-KG|0|-, which can be compared directly with a text built
    // in SQL or split at the bars.
    QStringList out;
    for (const QByteArray& b : recebidas) {
        out << QString::fromUtf8(b).remove(QStringLiteral("^XA^FD")).remove(QStringLiteral("^FS^XZ")).trimmed();
    }
    return out;
}

// Types into whatever has the focus, as the keyboard does: the first key opens a cell's
// editor, the others go to it.
void digitar(const QString& texto) {
    // The focus is looked up again for every character, because the first key moves it from the
    // grid to the editor it opens. A widget remembered before the loop would keep sending the
    // later keys to the grid. Only Latin-1 characters can be typed this way.
    for (const QChar c : texto) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

}  // namespace

using PreEtiquetaProduto = ProdutoFixture;

TEST_F(PreEtiquetaProduto, SuggestsBoxesFromTheProgrammeAndTheMargin) {
    programa(kLinhaContagem, kProdutoKg, 1000, "P");  // 1000 kg / 20 kg + 10 %
    programa(kLinhaContagem, kProdutoCx, 50, "C");    // 50 boxes + 10 %
    programa(kLinhaPecasNula, kProdutoKg, 1000, "P");
    // A programme in "P" is a weight and is divided by the box weight, one in "C" already counts
    // boxes. Both come to 50 boxes here, and the 10 % margin makes 55, so the same suggestion is
    // reached by two different sums.
    const struct {
        double linha;
        const char* produto;
        const char* unidade;
        const char* sugerido;
        const char* gerar;
    } casos[] = {
        {kLinhaContagem, "P-KG", "KG", "55", "55"},
        {kLinhaContagem, "P-CX", "CX", "55", "55"},
        // The list compares the raw setting with 0: a null setting leaves "Gerar" at 0,
        // though the window works in count mode and lets the operator type it.
        {kLinhaPecasNula, "P-KG", "KG", "55", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.produto);
        abrir(c.linha);
        EXPECT_EQ(valor(QString::fromLatin1(c.produto), QStringLiteral("UNIDADE")), QString::fromLatin1(c.unidade));
        EXPECT_EQ(valor(QString::fromLatin1(c.produto), QStringLiteral("SUGERIDO")), QString::fromLatin1(c.sugerido));
        EXPECT_EQ(valor(QString::fromLatin1(c.produto), QStringLiteral("GERAR")), QString::fromLatin1(c.gerar));
        // These hold for the null setting too: the piece panel stays hidden and "Gerar" can be
        // typed into, though that line starts it at 0.
        EXPECT_FALSE(janela->cxGrid1DBTableView1GERAR->ReadOnly());
        EXPECT_FALSE(janela->pnQuantidadePecas->isVisibleTo(janela));
        EXPECT_TRUE(janela->B_Print->isEnabled());
        janela->close();
        main->hide();
        // The next case opens a window for another line, so the old one is freed first and both
        // pointers are cleared. Otherwise the next pass would start with pointers to a deleted
        // form.
        FreeForm(main);
        main = nullptr;
        F_PreEtiqueta = nullptr;
    }
}

// Shown modally from "Etiqueta Produto" again and again: each showing starts with a closed
// list, the margin stays as typed, and closing reloads the main window's balance.
TEST_F(PreEtiquetaProduto, ShownModallyFromTheMainWindowManyTimes) {
    programa(kLinhaContagem, kProdutoCx, 50, "C");
    abrir(kLinhaContagem, QStringLiteral("20"));
    janela->close();
    for (int vez = 0; vez < 2; ++vez) {
        bool aberta = false, listaFechada = false;
        QString margem;
        // Queued before the click below, because that click runs the window modally and returns
        // only once it is closed. The timer fires inside the modal loop, and its captures by
        // reference stay valid as the click has not returned by then.
        QTimer::singleShot(0, janela, [&] {
            aberta = janela->isVisible();
            listaFechada = !janela->MainTable.Active() && !janela->B_Print->isEnabled();
            margem = janela->edtmargem->text();
            // Opening the list here gives the second showing something to prove: it must again
            // start with a closed list, though the first one left it open. The button after it
            // ends the modal loop, without which the click on the main window would not return.
            QTest::mouseClick(janela->btnatualizar, Qt::LeftButton);
            janela->B_Sair->click();
        });
        main->B_Pesquisa_Principal->click();
        EXPECT_TRUE(aberta);
        EXPECT_TRUE(listaFechada);
        EXPECT_EQ(margem, QStringLiteral("20"));
        EXPECT_FALSE(janela->isVisible());
    }
    EXPECT_TRUE(main->MainTable.Active());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// The two refusals take different roads: an empty margin is a message to the operator and lands in
// mensagens, a text that is no number is an error and lands in erros. After both, the same window
// still accepts a good value.
TEST_F(PreEtiquetaProduto, EmptyOrWrongMarginsAreRefused) {
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    // The message is already there when abrir returns, so opening with a margin includes a
    // refresh. The list has to stay closed and printing disabled, as there is no suggestion to
    // print from.
    abrir(kLinhaContagem, QString());
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Preencher margem com valor numérico!")});
    EXPECT_FALSE(janela->MainTable.Active());
    EXPECT_FALSE(janela->B_Print->isEnabled());
    janela->edtmargem->setText(QStringLiteral("dez"));
    janela->btnatualizar->click();
    EXPECT_EQ(erros, QStringList{QStringLiteral("'dez' não é um valor numérico válido")});
    // The comma is the decimal separator. 1000 kg / 20 kg is 50 boxes, and 50 x 1.025 is 51.25,
    // which the list shows as the whole number 51.
    janela->edtmargem->setText(QStringLiteral("2,5"));
    janela->btnatualizar->click();
    EXPECT_EQ(valor(QStringLiteral("P-KG"), QStringLiteral("SUGERIDO")), QStringLiteral("51"));  // 51.25
}

// The whole road: ticked products, one stored pre-label and one label per box, in order,
// each label carrying its pre-label's number and the stored row's product.
TEST_F(PreEtiquetaProduto, PrintsOneNumberedPreLabelPerLabelInRequestOrder) {
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    programa(kLinhaContagem, kProdutoCx, 50, "C");
    abrir(kLinhaContagem);
    marcar(QStringLiteral("P-KG"), 3);
    marcar(QStringLiteral("P-CX"), 2);
    // Five labels are awaited: three of P-KG and two of P-CX. P-KG was ticked first, yet P-CX must
    // come out first, which shows that the list's order counts and not the order of ticking.
    const QStringList impressas = etiquetas(imprimir(5));
    EXPECT_EQ(mensagens, (QStringList{kPergunta, kFinalizada}));
    // The expected labels are built from the stored rows, so one comparison covers number, product
    // and sequence. The fixed tail 0|- is what a label carries in count mode, where the row has
    // neither a piece count nor an order.
    const QStringList armazenadas =
        rows(QStringLiteral("select e.id_pre_etiqueta || '|' || pr.codigo_produto || '|0|-' from korva_pcp.pre_etiqueta e, "
                            "korva_ven.produto pr where pr.sequencial_produto = e.sequencial_produto "
                            "order by e.id_pre_etiqueta"));
    EXPECT_EQ(impressas, armazenadas);
    // Stops the test here when labels are missing, since the next check reads entries 0 and 4.
    ASSERT_EQ(impressas.size(), 5);
    // The list's order: product code within family.
    EXPECT_TRUE(impressas[0].contains(QStringLiteral("|P-CX|")) && impressas[4].contains(QStringLiteral("|P-KG|")));
    // distinct folds the five rows into one only if they agree in all these columns, so a single
    // result line checks them all. nvl turns nulls into visible marks, -1 or a dash, and the last
    // column is 0 when the row was created today.
    EXPECT_EQ(rows(QStringLiteral("select distinct usuario_criacao, id_familia_rendimento, id_linha_producao, "
                                  "nvl(pecas, -1), nvl(id_alfa, '-'), nvl(id_tabela_pcp, -1), "
                                  "trunc(data_criacao) - trunc(sysdate) from korva_pcp.pre_etiqueta")),
              QStringList{QStringLiteral("OPERADOR|5|10|-1|-|-1|0")});
    EXPECT_EQ(valor(QStringLiteral("P-KG"), QStringLiteral("IMPRESSAS")), QStringLiteral("3"));
    EXPECT_EQ(valor(QStringLiteral("P-CX"), QStringLiteral("IMPRESSAS")), QStringLiteral("2"));

    // Closing reloads the main window's balance: five made today.
    janela->close();
    // An assertion and not an expectation, because the loop below walks this dataset and needs it
    // open.
    ASSERT_TRUE(main->MainTable.Active());
    // The balance is summed over all rows of the main list, so the check does not depend on how
    // that list groups the products. The values are small whole numbers, which a double holds
    // exactly.
    double hojeFeitas = 0;
    for (main->MainTable.First(); !main->MainTable.Eof(); main->MainTable.Next()) {
        hojeFeitas += main->MainTable.FieldByName(QStringLiteral("GERADAS_HOJE")).AsFloat();
    }
    EXPECT_EQ(hojeFeitas, 5);
}

// The labels' outcomes against printers that misbehave: what is stored, counted and
// balanced is what the printer took whole, and a failed run says so once.
TEST_F(PreEtiquetaProduto, OnlyLabelsThePrinterTookStayStoredAndAFailedRunSaysSoOnce) {
    // One row for each way a printer can fail. refuseAfter is the number of labels taken before
    // the port closes, with SIZE_MAX meaning that it stays open; delivered is the number that must
    // then agree in the table, the window, the balance and the message. For "closes after 3
    // labels" all of these say 3, and the message reads "Impressas 3 de 10 etiquetas."
    const struct {
        const char* printer;
        TcpListener::Mode mode;
        size_t refuseAfter;  // 0: the port is closed
        int delivered;
        const char* failure;
    } cases[] = {
        {"refuses", TcpListener::Mode::Collect, 0, 0, "Problemas ao abrir a porta %1 da impressora !"},
        {"closes after 3 labels", TcpListener::Mode::Collect, 3, 3, "Problemas ao abrir a porta %1 da impressora !"},
        {"resets once bytes arrive", TcpListener::Mode::ResetOnData, SIZE_MAX, 0,
         "Problemas ao fechar a conexão com a impressora !"},
        {"cuts the label short", TcpListener::Mode::CutShort, SIZE_MAX, 0,
         "Problemas ao fechar a conexão com a impressora !"},
    };
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printer);
        // The programme is planted once for all cases, but the stored labels go before each one,
        // so every count starts from zero.
        exec(QStringLiteral("delete from korva_pcp.pre_etiqueta"));
        // Even the closed port starts as a listener, to get a port number that was free a moment
        // ago. The number must be read before hostile is reset, after which a connection to it
        // finds nobody listening.
        auto hostile = std::make_unique<TcpListener>(0, c.mode);
        const QString port = QStringLiteral("tcp://127.0.0.1:") + QString::number(hostile->port());
        if (c.refuseAfter == 0)
            hostile.reset();
        else if (c.refuseAfter != SIZE_MAX)
            hostile->refuseAfter(c.refuseAfter);
        abrir(kLinhaContagem);
        main->ComboBox1->setCurrentText(port);
        marcar(QStringLiteral("P-KG"), 10);
        // Drops whatever opening the window may have said, so that the list compared below holds
        // only the question and the ending of this run.
        mensagens.clear();
        janela->B_Print->click();
        // The labels are sent outside the click, so nothing can be counted until the workers are
        // done. Reading the table earlier could catch rows that are about to be taken back.
        esperarTrabalhadores();
        // A printer that broke off may have had one label's bytes; none is whole.
        const size_t connections =
            hostile ? hostile->waitForConnections(c.delivered, std::chrono::seconds(5)).size() : 0;
        // When the port closes, connections equal delivered labels. In the two modes that break
        // off, exactly one connection is expected: the run stops at the first failure and does not
        // try the other nine labels.
        EXPECT_EQ(connections, c.mode == TcpListener::Mode::Collect ? size_t(c.delivered) : 1u);
        EXPECT_EQ(rows(QStringLiteral("select count(*) from korva_pcp.pre_etiqueta")),
                  QStringList{QString::number(c.delivered)});
        EXPECT_EQ(valor(QStringLiteral("P-KG"), QStringLiteral("IMPRESSAS")), QString::number(c.delivered));
        // The failure texts about closing the connection have no %1. QString::arg then returns the
        // text unchanged with a warning in the log, so one expression serves both kinds of
        // failure.
        EXPECT_EQ(mensagens, (QStringList{kPergunta, QStringLiteral("Impressas %1 de 10 etiquetas.\r").arg(c.delivered) +
                                                         QString::fromUtf8(c.failure).arg(port)}));
        janela->close();
        double hojeFeitas = 0;
        for (main->MainTable.First(); !main->MainTable.Eof(); main->MainTable.Next())
            hojeFeitas += main->MainTable.FieldByName(QStringLiteral("GERADAS_HOJE")).AsFloat();
        EXPECT_EQ(hojeFeitas, c.delivered);
        main->hide();
        FreeForm(main);
        main = nullptr;
        F_PreEtiqueta = nullptr;
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// The printer has the labels: a failed use stamp after them is told on its own, and the
// labels stay printed, stored and counted.
TEST_F(PreEtiquetaProduto, ALabelThePrinterTookStaysPrintedWhenRecordingItsUseFails) {
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    // Fails every update of the layout table and nothing else, so the pre-label rows are stored as
    // usual and only the use stamp breaks. It stands before the window is opened, so the first
    // label already meets it.
    exec(QStringLiteral("CREATE TEMP TRIGGER disco_cheio BEFORE UPDATE ON korva_ven.layout_exp "
                        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    abrir(kLinhaContagem);
    marcar(QStringLiteral("P-KG"), 3);
    EXPECT_EQ(imprimir(3).size(), 3u);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from korva_pcp.pre_etiqueta")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(valor(QStringLiteral("P-KG"), QStringLiteral("IMPRESSAS")), QStringLiteral("3"));
    // Exactly two messages: the failed stamp is added to the ending and does not open a dialog of
    // its own, even with three labels printed. The start of the text is compared literally and the
    // database's own wording only by a fragment.
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_TRUE(mensagens[1].startsWith(kFinalizada + QStringLiteral("\rEtiqueta impressa, mas não foi possível "
                                                                     "registrar o uso do layout (700): ")))
        << mensagens[1].toStdString();
    EXPECT_TRUE(mensagens[1].contains(QStringLiteral("disk is full")));
}

// The same window on a station's server database (the tests' private PostgreSQL server).
class PreEtiquetaProdutoPostgreSQL : public ProdutoFixture {
protected:
    void SetUp() override {
        if (testsupport::testServerUri().isEmpty()) GTEST_SKIP() << "no test server (PRELABEL_TEST_POSTGRES)";
        // The server database must exist before the base class sets up, because abrirBanco takes
        // its address from servidor_ and an empty optional there would be undefined behaviour.
        servidor_.emplace();
        ProdutoFixture::SetUp();
    }
    void TearDown() override {
        if (!servidor_) return;
        ProdutoFixture::TearDown();
        // servidor_ belongs to the derived class and is therefore destroyed before the members of
        // the base. Letting go of the connection here keeps this reference from outliving the
        // database it is connected to.
        db.reset();
    }
    // Replaces the inherited way of opening the database. The login as the operator comes before
    // the objects are created, so they are made under that user.
    std::shared_ptr<platform::db::Connection> abrirBanco() override {
        auto connection = platform::db::Connection::open(servidor_->uri());
        connection->login(hostdb::databaseUser(QStringLiteral("OPERADOR")));
        hostdb::createObjects(*connection);
        return connection;
    }

    std::optional<testsupport::ServerDatabase> servidor_;
};

// A batch of pre-label rows that fails to commit hands over none of its labels: no label
// prints without its row, none stays counted, and the operator is told once.
TEST_F(PreEtiquetaProdutoPostgreSQL, ABatchThatFailsToCommitPrintsNoneOfItsLabels) {
    // desde is compared with the row count at commit time. With 1, the first commit already sees
    // one row and fails, leaving 0 stored. With 2, the first label's commit passes with one row
    // and the next sees at least two and fails, leaving 1. Hence desde - 1 is expected everywhere
    // below.
    const struct {
        const char* lote;
        int desde;  // the row from which every commit fails
    } casos[] = {{"the first label's batch", 1}, {"a later batch", 2}};
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    // A constraint trigger deferred to the commit: the commit itself fails.
    db->executeServerScript(QStringLiteral(
        "CREATE TABLE korva_pcp.lote_limite (desde integer);"
        "CREATE FUNCTION korva_pcp.lote_recusado() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF (SELECT count(*) FROM korva_pcp.pre_etiqueta) >= (SELECT desde FROM korva_pcp.lote_limite) THEN "
        "RAISE EXCEPTION 'lote recusado no commit'; END IF; RETURN NULL; END $$;"
        "CREATE CONSTRAINT TRIGGER lote_recusado AFTER INSERT ON korva_pcp.pre_etiqueta "
        "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION korva_pcp.lote_recusado();"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lote);
        exec(QStringLiteral("delete from korva_pcp.pre_etiqueta"));
        // The trigger function reads desde as a single value, and PostgreSQL raises an error when
        // such a subquery yields two rows. The old threshold must be gone before the new one goes
        // in.
        exec(QStringLiteral("delete from korva_pcp.lote_limite"));
        exec(QStringLiteral("insert into korva_pcp.lote_limite (desde) values (%1)").arg(c.desde));
        TcpListener impressora;
        imprimirEm(QStringLiteral("tcp://127.0.0.1:") + QString::number(impressora.port()), 10);
        const QString armazenadas = rows(QStringLiteral("select count(*) from korva_pcp.pre_etiqueta")).value(0);
        EXPECT_EQ(armazenadas, QString::number(c.desde - 1));
        EXPECT_EQ(impressora.waitForConnections(c.desde - 1, std::chrono::seconds(10)).size(), size_t(c.desde - 1));
        // The wait above returns what was expected, while this looks at the total, so a label sent
        // for a row that was rolled back would show up as one connection too many.
        EXPECT_EQ(impressora.connectionCount(), size_t(c.desde - 1));
        EXPECT_EQ(valor(QStringLiteral("P-KG"), QStringLiteral("IMPRESSAS")), armazenadas);
        ASSERT_EQ(mensagens.size(), 2) << mensagens.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(mensagens[1].startsWith(QStringLiteral("Impressas %1 de ").arg(armazenadas))) << mensagens[1].toStdString();
        EXPECT_TRUE(mensagens[1].contains(QStringLiteral("lote recusado no commit"))) << mensagens[1].toStdString();
        fechar();
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Closing the window while labels are still going out waits for them in the open; the
// operator's cancel takes back those not yet sent.
TEST_F(PreEtiquetaProduto, ClosingWithLabelsGoingOutWaitsAndCancelTakesTheRestBack) {
    TcpListener lento(0, TcpListener::Mode::Crawl);
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    abrir(kLinhaContagem);
    main->ComboBox1->setCurrentText(QStringLiteral("tcp://127.0.0.1:") + QString::number(lento.port()));
    marcar(QStringLiteral("P-KG"), 10);
    // The texts of the waiting dialog are kept apart from mensagens, so the count of two at the
    // end covers just the question and the summary, however often the wait is shown.
    QStringList espera;
    platform::ui::setModalAnswerer([this, &espera](const platform::ui::ModalRequest& request) -> std::optional<int> {
        // No answer is given for the window under test, as it is no question to the operator. The
        // waiting dialog is answered with Rejected, which is the operator's cancel, and everything
        // else with Yes.
        if (request.window == janela) return std::nullopt;
        if (request.text.startsWith(QStringLiteral("Aguardando "))) {
            espera << request.text;
            return QDialog::Rejected;
        }
        mensagens << request.text;
        return platform::ui::mrYes;
    });
    mensagens.clear();
    janela->B_Print->click();
    // Follows the click directly, while the slow printer still has labels to take. That is what
    // brings up the waiting dialog.
    janela->close();
    ASSERT_FALSE(espera.isEmpty());
    EXPECT_TRUE(espera[0].endsWith(QStringLiteral(" etiquetas…")));
    esperarTrabalhadores();
    // How many labels got through before the cancel depends on timing, so no fixed number is
    // expected. The count the printer received is the measure, and the stored rows and the summary
    // must both agree with it. If 2 arrived, 2 rows remain and the text says "Impressas 2 de 10
    // etiquetas."
    const size_t received = lento.waitForConnections(1, std::chrono::seconds(10)).size();
    EXPECT_EQ(rows(QStringLiteral("select count(*) from korva_pcp.pre_etiqueta")),
              QStringList{QString::number(received)});
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_EQ(mensagens[1], QStringLiteral("Impressas %1 de 10 etiquetas.\rImpressão cancelada.").arg(received));
}

// While an order goes out to a slow printer the window says how far it is, under the
// busy cursor; "Impressão finalizada" comes once the last label has left, the cursor
// restored.
TEST_F(PreEtiquetaProduto, AnOrderShowsItsProgressUntilItsLastLabelHasLeft) {
    constexpr int kEtiquetas = 5;
    TcpListener lenta(0, TcpListener::Mode::Crawl);
    // A printer that reports itself ready, with none of the three conditions set, so the order is
    // not held up or stopped by the status question.
    lenta.answerHostStatus(testsupport::hostStatusReply(false, false, false));
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    QStringList progresso;
    bool ocupada = true;
    QTimer volta;
    // An interval of zero fires on each turn of the event loop, so the window is sampled as often
    // as possible while imprimirEm is at work. If the window blocked the loop, nothing would be
    // collected.
    volta.setInterval(0);
    QObject::connect(&volta, &QTimer::timeout, [&] {
        // The timer starts before the window is opened, so both the window and its progress line
        // may still be absent. Such turns, and those with the line hidden, are left out.
        const auto* linha = janela ? janela->findChild<QLabel*>(QStringLiteral("lblProgressoImpressao")) : nullptr;
        if (!linha || !linha->isVisible()) return;
        if (!linha->text().isEmpty() && !progresso.contains(linha->text())) progresso << linha->text();
        const QCursor* cursor = QApplication::overrideCursor();
        // Once false it stays false, so a single sample without the wait cursor fails the test. It
        // starts as true, and the later check that progresso is not empty guards against passing
        // without any sample.
        ocupada = ocupada && cursor && cursor->shape() == Qt::WaitCursor;
    });
    // What had left when the order's message came, and the cursor then.
    size_t saidas = 0;
    bool cursorDeVolta = false;
    platform::ui::setModalAnswerer([&](const platform::ui::ModalRequest& request) -> std::optional<int> {
        if (request.window == janela) return std::nullopt;
        // mensagens is still empty when the question comes, so this branch runs from the second
        // message on. The zero timeout counts only the labels already out; waiting here would hide
        // an ending announced too early.
        if (!mensagens.isEmpty()) {
            saidas = lenta.waitForConnections(kEtiquetas, std::chrono::milliseconds(0)).size();
            cursorDeVolta = QApplication::overrideCursor() == nullptr;
        }
        mensagens << request.text;
        return platform::ui::mrYes;
    });
    volta.start();
    imprimirEm(QStringLiteral("tcp://127.0.0.1:") + QString::number(lenta.port()), kEtiquetas);
    volta.stop();
    EXPECT_EQ(mensagens, (QStringList{kPergunta, kFinalizada}));
    EXPECT_EQ(saidas, size_t(kEtiquetas));
    EXPECT_TRUE(cursorDeVolta);
    EXPECT_TRUE(ocupada);
    ASSERT_FALSE(progresso.isEmpty());
    // The range and the total in the pattern follow kEtiquetas, so they have to change with it.
    // Not every step need be seen, as a fast one can fall between two samples, but what is seen
    // must have this form.
    const QRegularExpression imprimindo(QStringLiteral("^Imprimindo [1-5] de 5$"));
    for (const QString& texto : progresso) EXPECT_TRUE(imprimindo.match(texto).hasMatch()) << texto.toStdString();
    EXPECT_FALSE(janela->findChild<QLabel*>(QStringLiteral("lblProgressoImpressao"))->isVisible());
}

// A network printer is asked its status before anything is stored: one that says it
// cannot print stops the order with one message; one that does not answer is printed to.
TEST_F(PreEtiquetaProduto, APrinterThatCannotPrintStopsTheOrderBeforeAnythingIsStored) {
    // The flags of hostStatusReply stand for paper out, paused and head open, in that order, as
    // the rows show. Two conditions at once are named in one message, joined by a comma. An empty
    // reply plays a printer that keeps silent, which must not stop the order.
    const struct {
        const char* impressora;
        QByteArray resposta;
        const char* motivo;  // null: the order goes on
    } casos[] = {
        {"paused", testsupport::hostStatusReply(false, true, false), "pausada"},
        {"paper out", testsupport::hostStatusReply(true, false, false), "sem papel"},
        {"head open", testsupport::hostStatusReply(false, false, true), "cabeça aberta"},
        {"paper out and paused", testsupport::hostStatusReply(true, true, false), "sem papel, pausada"},
        {"ready", testsupport::hostStatusReply(false, false, false), nullptr},
        {"does not answer", QByteArray(), nullptr},
    };
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.impressora);
        exec(QStringLiteral("delete from korva_pcp.pre_etiqueta"));
        TcpListener impressora(0, TcpListener::Mode::Collect);
        impressora.answerHostStatus(c.resposta);
        const QString porta = QStringLiteral("tcp://127.0.0.1:") + QString::number(impressora.port());
        imprimirEm(porta, 3);
        const int esperadas = c.motivo ? 0 : 3;
        EXPECT_EQ(impressora.waitForConnections(esperadas, std::chrono::seconds(c.motivo ? 1 : 30)).size(),
                  size_t(esperadas));
        // A lower bound, because an order that goes through asks the printer again afterwards.
        // What matters here is that the question was asked at all, before the row count below is
        // judged.
        EXPECT_GE(impressora.statusQueries(), 1u);
        EXPECT_EQ(rows(QStringLiteral("select count(*) from korva_pcp.pre_etiqueta")),
                  QStringList{QString::number(esperadas)});
        EXPECT_EQ(valor(QStringLiteral("P-KG"), QStringLiteral("IMPRESSAS")), QString::number(esperadas));
        // A stopped order names the port and the reason and says that nothing was sent. Both
        // markers are filled in one call, so a percent sign inside the port text could not be
        // taken for the second marker.
        const QString fim = c.motivo ? QStringLiteral("A impressora %1 não pode imprimir: %2. Nenhuma etiqueta foi enviada.")
                                           .arg(porta, QString::fromUtf8(c.motivo))
                                     : kFinalizada;
        EXPECT_EQ(mensagens, (QStringList{kPergunta, fim}));
        fechar();
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// A printer that takes the status query and never answers holds no window: while it is
// asked, before the order and after it, the window goes on handling its events.
TEST_F(PreEtiquetaProduto, TheWindowGoesOnWhileASilentPrinterIsAskedItsStatus) {
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    TcpListener muda(0, TcpListener::Mode::Collect);
    muda.answerHostStatus(QByteArray());
    const auto armazenadas = [this] { return rows(QStringLiteral("select count(*) from korva_pcp.pre_etiqueta")); };
    // A phase is recognised by what the printer and the table show at that moment. One status
    // query and no stored row means the first question is still open; a second query means the
    // labels are out and the printer is being asked again.
    struct Fase {
        const char* nome;
        std::function<bool()> perguntando;
        bool vista = false;
    } fases[] = {
        {"before the order", [&] { return muda.statusQueries() == 1 && armazenadas() == QStringList{QStringLiteral("0")}; }},
        {"after the order", [&] { return muda.statusQueries() == 2; }},
    };
    // Each turn of the event loop while only the question was answered so far.
    QTimer volta;
    volta.setInterval(0);
    QObject::connect(&volta, &QTimer::timeout, [&] {
        // With exactly one message the operator has been asked but not yet told the outcome. Turns
        // before the question or after the ending would prove nothing about the wait in between.
        if (mensagens.size() != 1) return;
        // vista stays true once set, and the short circuit then spares the database query that the
        // first phase needs on every turn.
        for (Fase& f : fases) f.vista = f.vista || f.perguntando();
    });
    volta.start();
    imprimirEm(QStringLiteral("tcp://127.0.0.1:") + QString::number(muda.port()), 3);
    volta.stop();
    for (const Fase& f : fases) EXPECT_TRUE(f.vista) << f.nome;
    // The silence costs no label: all three arrive, and the ending is the plain one without a
    // warning.
    EXPECT_EQ(muda.waitForConnections(3).size(), 3u);
    EXPECT_EQ(mensagens, (QStringList{kPergunta, kFinalizada}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// The virtual label printer itself: paused before the order, nothing is stored or sent;
// paused after its first label, it keeps the rest unprinted and the operator is told how
// many may be missing.
TEST_F(PreEtiquetaProduto, TheVirtualPrinterPausedBeforeOrDuringAnOrderIsReported) {
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    for (const bool antes : {true, false}) {
        SCOPED_TRACE(antes ? "paused before" : "paused after the first label");
        exec(QStringLiteral("delete from korva_pcp.pre_etiqueta"));
        virtualprinter::PrinterListener impressora(0, 1200);
        int impressas = 0;
        // The printer pauses itself as soon as it has put out a label, so the second case pauses
        // in the middle of the order without relying on timing. In the first case no label comes
        // and this never runs.
        QObject::connect(&impressora, &virtualprinter::PrinterListener::labelReceived, [&](const auto&) {
            ++impressas;
            impressora.setCondition(&virtualprinter::PrinterStatus::paused, true);
        });
        impressora.setCondition(&virtualprinter::PrinterStatus::paused, antes);
        const QString porta = QStringLiteral("tcp://127.0.0.1:") + QString::number(impressora.port());
        imprimirEm(porta, 5);
        const QString armazenadas = rows(QStringLiteral("select count(*) from korva_pcp.pre_etiqueta")).value(0);
        ASSERT_EQ(mensagens.size(), 2);
        if (antes) {
            EXPECT_EQ(armazenadas, QStringLiteral("0"));
            EXPECT_EQ(impressas, 0);
            EXPECT_EQ(mensagens[1],
                      QStringLiteral("A impressora %1 não pode imprimir: pausada. Nenhuma etiqueta foi enviada.").arg(porta));
        } else {
            // The printer took every label: all stay stored, one came out.
            EXPECT_EQ(armazenadas, QStringLiteral("5"));
            EXPECT_EQ(impressas, 1);
            const QString aviso = kFinalizada + QStringLiteral("\rA impressora %1 está pausada: até ").arg(porta);
            // The number of doubtful labels is left open, since it depends on what the printer
            // reports when it is asked. Only the text around it is fixed.
            EXPECT_TRUE(mensagens[1].startsWith(aviso)) << mensagens[1].toStdString();
            EXPECT_TRUE(mensagens[1].endsWith(QStringLiteral(" etiquetas podem não ter sido impressas.")));
            // Reads the two characters after the warning's opening, so "4 etiquetas" passes and "0
            // etiquetas" fails: a warning that no label is missing would be pointless.
            EXPECT_NE(mensagens[1].mid(aviso.size(), 2), QStringLiteral("0 "));
        }
        fechar();
    }
}

// A run without work is still a run: the question is asked and the ending shown, but nothing is
// stored or sent. Both ways of having no work are tried, no tick at all and ticks with a count of
// 0 or -2.
TEST_F(PreEtiquetaProduto, NothingTickedOrNothingToMakePrintsNothing) {
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    programa(kLinhaContagem, kProdutoCx, 50, "C");
    abrir(kLinhaContagem);
    imprimir(0);
    EXPECT_EQ(mensagens, (QStringList{kPergunta, kFinalizada}));
    marcar(QStringLiteral("P-KG"), 0);
    marcar(QStringLiteral("P-CX"), -2);
    // Starts the list afresh, so the second comparison sees only the messages of the run with
    // ticked products.
    mensagens.clear();
    EXPECT_TRUE(imprimir(0).empty());
    EXPECT_EQ(mensagens, (QStringList{kPergunta, kFinalizada}));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from korva_pcp.pre_etiqueta")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(valor(QStringLiteral("P-KG"), QStringLiteral("IMPRESSAS")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("P-CX"), QStringLiteral("IMPRESSAS")), QStringLiteral("0"));

    // Anything but Yes stops before the first label.
    marcar(QStringLiteral("P-KG"), 1);
    // From here on every question is answered with No. P-KG is ticked with one label, so only the
    // answer can be what keeps the table empty.
    responder(platform::ui::mrNo);
    EXPECT_TRUE(imprimir(0).empty());
    EXPECT_EQ(rows(QStringLiteral("select count(*) from korva_pcp.pre_etiqueta")), QStringList{QStringLiteral("0")});
}

// Two products are ticked with two labels each, yet the message comes once: the run ends at the
// first label that meets the inactive layout and does not go on to the other product. It is a
// message to the operator and not an error, so erros stays empty.
TEST_F(PreEtiquetaProduto, AnInactiveLayoutStopsTheWholeRun) {
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    programa(kLinhaContagem, kProdutoCx, 50, "C");
    exec(QStringLiteral("update korva_ven.layout_exp set ativo = 0"));
    abrir(kLinhaContagem);
    marcar(QStringLiteral("P-KG"), 2);
    marcar(QStringLiteral("P-CX"), 2);
    EXPECT_TRUE(imprimir(0).empty());
    EXPECT_EQ(mensagens, (QStringList{kPergunta, QStringLiteral("Layout (700) encontra-se Inativo! Alterar o layout no "
                                                                "Produto Origem para prosseguir com a copia!")}));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from korva_pcp.pre_etiqueta")), QStringList{QStringLiteral("0")});
    EXPECT_TRUE(erros.isEmpty());
}

// In piece mode the number of labels comes from the piece rows and not from the operator. 12
// pieces on 3 labels and 10 pieces on 2 make 5 in "Gerar", which is read-only for that reason.
TEST_F(PreEtiquetaProduto, PieceModePrintsEachPieceRowsLabelsWithItsPieceCount) {
    programa(kLinhaPecas, kProdutoKg, 1000, "P");
    pecas(kProdutoKg, 12, 3);
    pecas(kProdutoKg, 10, 2);
    abrir(kLinhaPecas);
    EXPECT_TRUE(janela->pnQuantidadePecas->isVisibleTo(janela));
    EXPECT_TRUE(janela->cxGrid1DBTableView1GERAR->ReadOnly());
    EXPECT_EQ(valor(QStringLiteral("P-KG"), QStringLiteral("GERAR")), QStringLiteral("5"));
    EXPECT_EQ(janela->Q_QtdePecas.RecordCount(), 2);
    EXPECT_TRUE(janela->btnAdicionar->isEnabled());
    EXPECT_TRUE(janela->btnExcluir->isEnabled());
    marcar(QStringLiteral("P-KG"));
    QStringList pecasImpressas;
    // The third field of a label is its piece count. The labels of one piece row come out together
    // before those of the next, giving 12, 12, 12, 10, 10, and the stored rows repeat the same
    // sequence.
    for (const QString& e : etiquetas(imprimir(5))) pecasImpressas << e.section(QLatin1Char('|'), 2, 2);
    EXPECT_EQ(pecasImpressas, (QStringList{"12", "12", "12", "10", "10"}));
    EXPECT_EQ(rows(QStringLiteral("select pecas || '/' || quantidade_pecas from korva_pcp.pre_etiqueta order by id_pre_etiqueta")),
              (QStringList{"12/12", "12/12", "12/12", "10/10", "10/10"}));
    EXPECT_EQ(valor(QStringLiteral("P-KG"), QStringLiteral("IMPRESSAS")), QStringLiteral("5"));
}

// The last argument of pecas is the day relative to today. Of the days -5, -2 and 3, the source is
// -2, the latest one before today, so today receives 12 and 10 pieces but not 8 or 6. Label counts
// are not carried over: the new rows start at 0.
TEST_F(PreEtiquetaProduto, PieceRowsCarryOverFromTheLatestEarlierDayAndOtherDaysAreReset) {
    programa(kLinhaPecas, kProdutoKg, 1000, "P");
    programa(kLinhaPecas, kProdutoCx, 50, "C");
    pecas(kProdutoKg, 8, 4, -5);
    pecas(kProdutoKg, 12, 3, -2);
    pecas(kProdutoKg, 10, 2, -2);
    pecas(kProdutoKg, 6, 9, 3);  // a later day is no source, but is reset too
    abrir(kLinhaPecas);
    // The list starts on P-CX, which has no earlier rows and gets none.
    EXPECT_TRUE(janela->Q_QtdePecas.IsEmpty());
    EXPECT_FALSE(janela->btnExcluir->isEnabled());
    EXPECT_EQ(rows(QStringLiteral("select count(*) from korva_pcp.produto_pecas where sequencial_produto = 102")),
              QStringList{QStringLiteral("0")});
    // Entering P-KG copies its latest earlier day's rows.
    janela->MainTable.Locate(QStringLiteral("CODIGO_PRODUTO"), platform::Variant("P-KG"));
    // Each row reads as pieces x labels @ day, so 12x0@-2 is the source row after its reset and
    // 12x0@0 its copy for today. Sorting by day and then by pieces downwards makes the result
    // independent of the order of insertion.
    EXPECT_EQ(rows(QStringLiteral("select quantidade_pecas || 'x' || quantidade_etiquetas || '@' || "
                                  "(trunc(data_programacao) - trunc(sysdate)) from korva_pcp.produto_pecas "
                                  "where sequencial_produto = 101 order by data_programacao, quantidade_pecas desc")),
              (QStringList{"8x0@-5", "12x0@-2", "10x0@-2", "12x0@0", "10x0@0", "6x0@3"}));
    EXPECT_EQ(janela->Q_QtdePecas.RecordCount(), 2);
}

// Typed like the operator: add a row, type pieces and labels; every post takes a new key
// and the total follows in "Gerar".
TEST_F(PreEtiquetaProduto, EditedPieceRowsTakeANewKeyAndTheTotalFollows) {
    programa(kLinhaPecas, kProdutoKg, 1000, "P");
    pecas(kProdutoKg, 12, 3);
    abrir(kLinhaPecas);
    const QString chave = janela->Q_QtdePecas.FieldByName(QStringLiteral("ID_PRODUTO_PECAS")).AsString();
    platform::ui::DataGrid& grade = *janela->view_QtdePecas;
    platform::ui::GridModel& model = grade.model();
    const int pecasCol = grade.indexOf(janela->view_QtdePecasQUANTIDADE_PECAS);
    // Setting the cell through the model edits and posts the row in one step. The key is read
    // before it, so the check below can tell that the post replaced it while the 3 labels of the
    // row stayed.
    ASSERT_TRUE(model.setData(model.index(0, pecasCol), QStringLiteral("14"), Qt::EditRole));
    const QStringList depois = rows(QStringLiteral("select id_produto_pecas || '|' || quantidade_pecas || '|' || "
                                                   "quantidade_etiquetas from korva_pcp.produto_pecas"));
    ASSERT_EQ(depois.size(), 1);
    EXPECT_NE(depois[0].section(QLatin1Char('|'), 0, 0), chave);
    EXPECT_EQ(depois[0].section(QLatin1Char('|'), 1), QStringLiteral("14|3"));

    // The new row is typed: pieces, Tab, labels, and up to the first row.
    QApplication::setActiveWindow(janela);
    QTest::mouseClick(janela->btnAdicionar, Qt::LeftButton);
    ASSERT_EQ(janela->Q_QtdePecas.State(), platform::db::DatasetState::Insert);
    ASSERT_EQ(grade.FocusedColumn(), janela->view_QtdePecasQUANTIDADE_PECAS);
    digitar(QStringLiteral("10"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    digitar(QStringLiteral("4"));
    // Leaving the new row is what posts it. The total then becomes 3 + 4 = 7 labels, and each of
    // the two rows has a key of its own.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(valor(QStringLiteral("P-KG"), QStringLiteral("GERAR")), QStringLiteral("7"));
    EXPECT_EQ(rows(QStringLiteral("select quantidade_pecas || 'x' || quantidade_etiquetas from korva_pcp.produto_pecas "
                                  "order by quantidade_pecas desc")),
              (QStringList{"14x3", "10x4"}));
    EXPECT_EQ(rows(QStringLiteral("select count(distinct id_produto_pecas) from korva_pcp.produto_pecas")),
              QStringList{QStringLiteral("2")});

    // Deleting asks first; No keeps the row.
    responder(platform::ui::mrNo);
    janela->btnExcluir->click();
    EXPECT_EQ(mensagens.last(), QStringLiteral("Deseja excluir o registro?"));
    EXPECT_EQ(janela->Q_QtdePecas.RecordCount(), 2);
    responder(platform::ui::mrYes);
    // The cursor stands on the first row since the Up key, so 14x3 is deleted and 10x4 remains.
    // "Gerar" follows down from 7 to 4.
    janela->btnExcluir->click();
    EXPECT_EQ(janela->Q_QtdePecas.RecordCount(), 1);
    EXPECT_EQ(rows(QStringLiteral("select quantidade_pecas || 'x' || quantidade_etiquetas from korva_pcp.produto_pecas")),
              QStringList{QStringLiteral("10x4")});
    EXPECT_EQ(valor(QStringLiteral("P-KG"), QStringLiteral("GERAR")), QStringLiteral("4"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Enter after the last cell opens a new row the operator never typed into; going to
// another product leaves it unstored.
TEST_F(PreEtiquetaProduto, AnUntouchedNewPieceRowIsNeverStored) {
    programa(kLinhaPecas, kProdutoKg, 1000, "P");
    programa(kLinhaPecas, kProdutoCx, 50, "C");
    abrir(kLinhaPecas);
    QApplication::setActiveWindow(janela);
    ASSERT_TRUE(janela->MainTable.Locate(QStringLiteral("CODIGO_PRODUTO"), platform::Variant(QStringLiteral("P-KG"))));
    QTest::mouseClick(janela->btnAdicionar, Qt::LeftButton);
    digitar(QStringLiteral("10"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    digitar(QStringLiteral("4"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Enter has posted the typed row and opened an empty one. This has to hold before the click
    // below, or the test would leave a browsing dataset and prove nothing about untouched rows.
    ASSERT_EQ(janela->Q_QtdePecas.State(), platform::db::DatasetState::Insert);

    QTableView& produtos = janela->cxGrid1DBTableView1->table();
    const QModelIndex outro = produtos.model()->index(linhaDaGrade(*janela->cxGrid1DBTableView1, QStringLiteral("P-CX")),
                                                      janela->cxGrid1DBTableView1->indexOf(janela->cxGrid1DBTableView1Column2));
    // visualRect gives coordinates of the table's viewport, so the click goes to the viewport and
    // not to the table, whose origin may differ by the header.
    QTest::mouseClick(produtos.viewport(), Qt::LeftButton, {}, produtos.visualRect(outro).center());
    ASSERT_EQ(janela->MainTable.FieldByName(QStringLiteral("CODIGO_PRODUTO")).AsString(), QStringLiteral("P-CX"));
    // nvl makes a row without a label count show up as a dash, so an untouched row stored by
    // mistake would appear here as a second line instead of vanishing as a null.
    EXPECT_EQ(rows(QStringLiteral("select sequencial_produto || ':' || quantidade_pecas || 'x' || "
                                  "nvl(to_char(quantidade_etiquetas), '-') from korva_pcp.produto_pecas")),
              QStringList{QStringLiteral("101:10x4")});
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// A count typed into "Gerar" and left with Enter or Tab stays, and the cursor goes on to
// the next cell that is typed into, in the grid, where the arrow keys still move it.
TEST_F(PreEtiquetaProduto, EnterAndTabGoOnToTheNextEditableCellAndTheArrowsStillMove) {
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    programa(kLinhaContagem, kProdutoCx, 50, "C");
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(tecla == Qt::Key_Tab ? "Tab" : "Enter");
        abrir(kLinhaContagem);
        QApplication::setActiveWindow(janela);
        platform::ui::DataGrid& grade = *janela->cxGrid1DBTableView1;
        QTableView& tabela = grade.table();
        const int gerar = grade.indexOf(janela->cxGrid1DBTableView1GERAR);
        const int marca = grade.indexOf(janela->cxGrid1DBTableView1Column1);
        const int produto = grade.indexOf(janela->cxGrid1DBTableView1Column2);
        const int kg = linhaDaGrade(grade, QStringLiteral("P-KG"));
        const int cx = linhaDaGrade(grade, QStringLiteral("P-CX"));
        // Which product comes first is taken from the grid and not assumed. The two rows must be
        // neighbours, since the key is expected to lead from one to the next.
        const int primeira = std::min(kg, cx);
        const int segunda = std::max(kg, cx);
        ASSERT_EQ(segunda, primeira + 1);
        const QString codigo = grade.model().cellText(primeira, produto);
        tabela.setFocus();
        tabela.setCurrentIndex(grade.model().index(primeira, gerar));
        digitar(QStringLiteral("7"));
        // "Gerar" is the last cell typed into in its row, so the next one is the tick box of the
        // row below. The focus must be back on the table itself: left in a closed editor, it would
        // make the arrow key go nowhere.
        QTest::keyClick(QApplication::focusWidget(), tecla);
        EXPECT_EQ(valor(codigo, QStringLiteral("GERAR")), QStringLiteral("7"));
        EXPECT_EQ(QApplication::focusWidget(), &tabela);
        EXPECT_EQ(tabela.currentIndex().row(), segunda);
        EXPECT_EQ(tabela.currentIndex().column(), marca);
        QTest::keyClick(&tabela, Qt::Key_Up);
        EXPECT_EQ(tabela.currentIndex().row(), primeira);
        // The dataset must follow the grid's cursor, because the rest of the window works on the
        // current record.
        EXPECT_EQ(janela->MainTable.FieldByName(QStringLiteral("CODIGO_PRODUTO")).AsString(), codigo);
        janela->close();
        main->hide();
        FreeForm(main);
        main = nullptr;
        F_PreEtiqueta = nullptr;
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// As drawn: the piece titles in their own yellow over the grid's header colour; the
// product grid has its group-by box, the piece grid none.
TEST_F(PreEtiquetaProduto, ThePieceTitlesAreYellowAndOnlyTheProductGridHasAGroupByBox) {
    programa(kLinhaPecas, kProdutoKg, 1000, "P");
    abrir(kLinhaPecas);
    // Lets the pending layout and paint events run, so the header has its final column positions
    // before it is grabbed as an image.
    QApplication::processEvents();
    platform::ui::DataGrid& pecas = *janela->view_QtdePecas;
    QHeaderView* header = pecas.table().horizontalHeader();
    const QImage titles = header->grab().toImage();
    for (platform::ui::GridColumn* c : {janela->view_QtdePecasQUANTIDADE_PECAS, janela->view_QtdePecasQUANTIDADE_ETIQUETAS}) {
        SCOPED_TRACE(c->Caption().toStdString());
        // indexOf gives the column and sectionViewportPosition its left edge in the header, so the
        // sample lies 3 pixels inside the section's corner and not on its border.
        EXPECT_EQ(titles.pixelColor(header->sectionViewportPosition(pecas.indexOf(c)) + 3, 3), QColor(0xFF, 0xFF, 0x80));
    }
    EXPECT_TRUE(janela->cxGrid1DBTableView1->groupByBox()->isVisible());
    EXPECT_FALSE(pecas.groupByBox()->isVisible());
}

// At its own size and at 1366x768, in both modes, the window shows every title and value
// whole, descriptions as long as the demo plant's included.
TEST_F(PreEtiquetaProduto, EveryTitleAndValueReadsWholeAtTheWindowsSizes) {
    exec(QStringLiteral("update korva_ven.produto set descricao = 'ALCATRA COMPLETA RESFRIADA' where sequencial_produto = 101"));
    exec(QStringLiteral("update korva_ven.produto set descricao = 'PICANHA BOVINA RESFRIADA' where sequencial_produto = 102"));
    for (const double linha : {kLinhaContagem, kLinhaPecas}) {
        programa(linha, kProdutoKg, 1000, "P");
        programa(linha, kProdutoCx, 50, "C");
        abrir(linha);
        pecas(kProdutoKg, 12, 3);
        // The window's own size is read while this list is built, before the first resize, so the
        // first pass really runs at the size the window opened with.
        for (const QSize size : {janela->size(), QSize(1366, 768)}) {
            SCOPED_TRACE(QStringLiteral("line %1 at %2x%3").arg(linha).arg(size.width()).arg(size.height()).toStdString());
            janela->resize(size);
            QApplication::processEvents();
            for (platform::ui::DataGrid* grade : {static_cast<platform::ui::DataGrid*>(janela->cxGrid1DBTableView1),
                                                  static_cast<platform::ui::DataGrid*>(janela->view_QtdePecas)}) {
                // In count mode the piece grid is hidden and is left out, as are hidden columns
                // below: their widths say nothing about what the operator can read.
                if (!grade->isVisibleTo(janela)) continue;
                for (platform::ui::GridColumn* coluna : grade->Columns()) {
                    if (grade->table().isColumnHidden(grade->indexOf(coluna))) continue;
                    EXPECT_EQ(testsupport::cutTexts(*grade, coluna), QStringList()) << coluna->objectName().toStdString();
                }
            }
        }
        janela->close();
        main->hide();
        FreeForm(main);
        main = nullptr;
        F_PreEtiqueta = nullptr;
    }
}

// The rows on screen belong to the old date. Closing both lists and disabling the buttons keeps
// them from being edited or printed under the new one, until a refresh loads the list again.
TEST_F(PreEtiquetaProduto, ADateChangeInPieceModeClosesTheListUntilTheNextRefresh) {
    programa(kLinhaPecas, kProdutoKg, 1000, "P");
    abrir(kLinhaPecas);
    ASSERT_TRUE(janela->MainTable.Active());
    janela->cxDateEdit1->setDate(platform::DateTime(hoje.days() + 1));
    janela->cxDateEdit1PropertiesEditValueChanged();
    EXPECT_FALSE(janela->MainTable.Active());
    EXPECT_FALSE(janela->Q_QtdePecas.Active());
    EXPECT_FALSE(janela->btnAdicionar->isEnabled());
    EXPECT_FALSE(janela->B_Print->isEnabled());
    EXPECT_TRUE(janela->vAtualiza);
}

TEST_F(PreEtiquetaProduto, AlphanumericLinesStoreTheAlphanumericId) {
    programa(kLinhaAlfa, kProdutoCx, 50, "C");
    abrir(kLinhaAlfa);
    marcar(QStringLiteral("P-CX"), 2);
    EXPECT_EQ(imprimir(2).size(), 2u);
    // The comparison is made by the database from each row's own number. A null id_alfa would not
    // match, so a count of 2 also shows that neither label was stored without one.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from korva_pcp.pre_etiqueta "
                                  "where id_alfa = korva_pcp.sequence_alphanumerico(id_pre_etiqueta, 7)")),
              QStringList{QStringLiteral("2")});
    EXPECT_EQ(rows(QStringLiteral("select length(id_alfa) from korva_pcp.pre_etiqueta where rownum = 1")),
              QStringList{QStringLiteral("7")});
}

// The programme with the lowest position, the last argument of programa, is offered first, though
// it was created second. The closed one has position 0 and would come before it if it were listed.
// Programmes of other days appear only after the date is changed.
TEST_F(PreEtiquetaProduto, OrderModeListsTheChosenOrdersProgrammeAndTiesThePreLabelsToIt) {
    const double segunda = programa(kLinhaOrdem, kProdutoKg, 1000, "P", 0, 2);
    const double primeira = programa(kLinhaOrdem, kProdutoCx, 50, "C", 0, 1);
    const double amanha = programa(kLinhaOrdem, kProdutoKg, 40, "C", 1, 1);
    ordem(1, segunda, kProdutoKg);
    ordem(2, primeira, kProdutoCx);
    ordem(3, primeira, kProdutoKg);  // a second order of one programme counts the item once
    ordem(4, amanha, kProdutoKg);
    const double encerrada = programa(kLinhaOrdem, kProdutoKg, 10, "C", 0, 0);  // closed: never offered
    exec(QStringLiteral("update korva_pcp.tabela_pcp set data_encerramento = sysdate where id_tabela_pcp = %1").arg(encerrada));
    ordem(5, encerrada, kProdutoKg);
    abrir(kLinhaOrdem);
    EXPECT_TRUE(janela->pnlClient->isVisibleTo(janela));
    EXPECT_EQ(janela->pnlProgramacao->height(), 81);
    EXPECT_EQ(janela->cbmOrdemProducao->KeyValue().toNumber(), primeira);
    EXPECT_EQ(janela->cbmOrdemProducao->currentText(), QString::number(primeira) + QStringLiteral(" - Costela"));
    EXPECT_EQ(janela->MainTable.RecordCount(), 1);
    // The programme has two production orders, but its 50 boxes must not turn into 100 by being
    // listed once per order.
    EXPECT_EQ(valor(QStringLiteral("P-CX"), QStringLiteral("QUANTIDADE_PRODUZIR")), QStringLiteral("50"));
    marcar(QStringLiteral("P-CX"), 2);
    // The fourth field of the label carries the programme's number, and the stored rows must name
    // the same one.
    for (const QString& e : etiquetas(imprimir(2))) EXPECT_EQ(e.section(QLatin1Char('|'), 3), QString::number(primeira));
    EXPECT_EQ(rows(QStringLiteral("select distinct id_tabela_pcp from korva_pcp.pre_etiqueta")),
              QStringList{QString::number(primeira)});

    janela->cxDateEdit1->setDate(platform::DateTime(hoje.days() + 1));
    janela->cxDateEdit1PropertiesEditValueChanged();
    EXPECT_EQ(janela->cbmOrdemProducao->KeyValue().toNumber(), amanha);
    janela->btnatualizar->click();
    // Tomorrow's programme for P-KG is given in "C", so the 40 are boxes already and are not
    // divided by the box weight: 40 plus 10 % is 44.
    EXPECT_EQ(valor(QStringLiteral("P-KG"), QStringLiteral("SUGERIDO")), QStringLiteral("44"));
}

TEST_F(PreEtiquetaProduto, SelectionButtonsTickUntickAndInvertEveryProduct) {
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    programa(kLinhaContagem, kProdutoCx, 50, "C");
    abrir(kLinhaContagem);
    // Reads the ticks in a fixed order, P-KG first, so "10" means that only P-KG is ticked.
    // Locating the products moves the list's cursor, which is harmless between the button presses
    // here.
    const auto marcas = [this] {
        QString out;
        for (const char* produto : {"P-KG", "P-CX"}) {
            janela->MainTable.Locate(QStringLiteral("CODIGO_PRODUTO"), platform::Variant(produto));
            out += janela->MainTable.FieldByName(QStringLiteral("SEL")).AsString();
        }
        return out;
    };
    janela->b_SelecionarTodos->click();
    EXPECT_EQ(marcas(), QStringLiteral("11"));
    janela->b_DesmarcarTodos->click();
    EXPECT_EQ(marcas(), QStringLiteral("00"));
    marcar(QStringLiteral("P-CX"));
    // Only P-CX is ticked before, which is "01", and inverting gives "10". A mixed start tells
    // inverting apart from ticking or unticking everything.
    janela->b_InverterSelecaoClick();
    EXPECT_EQ(marcas(), QStringLiteral("10"));
}

// Captions without a translation of their own stay as they are in every language, so
// no screen mixes languages; the base window's translated captions still switch.
TEST_F(PreEtiquetaProduto, ALanguageSwitchKeepsThePrintCaptionOfThisWindow) {
    platform::ui::LangDispatcher dispatcher;
    abrir(kLinhaContagem);
    for (const int idioma : {2, 3}) {
        SCOPED_TRACE(idioma);
        dispatcher.setActiveLanguage(idioma);
        EXPECT_EQ(janela->B_Print->text(), QStringLiteral("&Imprimir"));
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Pré Etiqueta Produto"));
        EXPECT_EQ(main->windowTitle(), QStringLiteral("Pré Etiqueta"));
        EXPECT_EQ(main->B_Pesquisa_Principal->text(), QStringLiteral("Etiqueta Produto"));
        EXPECT_EQ(main->B_Filtro->text(), QStringLiteral("Etiqueta Quantidade"));
        EXPECT_EQ(F_PreEtiquetaQuantidade->windowTitle(), QStringLiteral("Pré Etiqueta Quantidade"));
        EXPECT_EQ(F_PreEtiquetaQuantidade->B_Print->text(), QStringLiteral("&Imprimir"));
    }
    // The loop ends with language 3, so this is the English caption. It shows that the switch did
    // reach the window, without which the unchanged captions above would prove nothing.
    EXPECT_EQ(main->B_Localiza->text(), QStringLiteral("&Find"));
    dispatcher.setActiveLanguage(1);
    EXPECT_EQ(janela->B_Print->text(), QStringLiteral("&Imprimir"));
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Pré Etiqueta Produto"));
}

// The texts the windows add for the operator follow the language; the captions they
// name read the same in every language.
TEST_F(PreEtiquetaProduto, TheAddedOperatorTextsFollowTheLanguage) {
    platform::ui::LangDispatcher dispatcher;
    // The Portuguese row comes last, so its texts must also return after a change and not merely
    // be left over from the start. Captions such as Número Peças and Gerar stay the same inside
    // the translated sentences.
    const struct {
        int idioma;
        const char* dica;
        const char* resumo;
        const char* impedimento;
        const char* pausa;
    } casos[] = {
        {2, "Línea en edición: complete Número Peças y Gerar", "Impresas 3 de 10 etiquetas.", "sin papel, en pausa",
         "La impresora %1 no puede imprimir: en pausa. No se envió ninguna etiqueta."},
        {3, "Row being typed: fill in Número Peças and Gerar", "Printed 3 of 10 labels.", "out of paper, paused",
         "The printer %1 cannot print: paused. No label was sent."},
        {1, "Linha em digitação: preencha Número Peças e Gerar", "Impressas 3 de 10 etiquetas.", "sem papel, pausada",
         "A impressora %1 não pode imprimir: pausada. Nenhuma etiqueta foi enviada."},
    };
    // Built once and used in every language: it holds only counts and a failure text, and the
    // sentence is formed when the message is asked for. The failure is appended as it stands and
    // is not translated.
    PrintRun::Summary resumo;
    resumo.total = 10;
    resumo.sent = 3;
    resumo.failure = QStringLiteral("Problemas ao abrir a porta");
    platform::print::HostStatus estado;
    estado.paperOut = true;
    estado.paused = true;
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        dispatcher.setActiveLanguage(c.idioma);
        // A fresh paused printer for each language, so the order stops at the status question and
        // the whole sentence can be compared. The question before it reads the same in all three.
        TcpListener pausada;
        pausada.answerHostStatus(testsupport::hostStatusReply(false, true, false));
        const QString porta = QStringLiteral("tcp://127.0.0.1:") + QString::number(pausada.port());
        imprimirEm(porta, 2);
        EXPECT_EQ(mensagens, (QStringList{kPergunta, QString::fromUtf8(c.pausa).arg(porta)}));
        EXPECT_TRUE(F_PreEtiquetaQuantidade->rowHint->text().startsWith(QString::fromUtf8(c.dica)))
            << F_PreEtiquetaQuantidade->rowHint->text().toStdString();
        EXPECT_EQ(preetiqueta::printOrderMessage(resumo),
                  QString::fromUtf8(c.resumo) + QStringLiteral("\rProblemas ao abrir a porta"));
        EXPECT_EQ(preetiqueta::impedimentoImpressora(estado), QString::fromUtf8(c.impedimento));
        fechar();
    }
}

// The three parts are measured on a scale of 240. For ff, ff, 80 the hue of 60 degrees gives 40,
// and the luminance is the middle of 255 and 128, about 0.75, which gives 180. At 216, or 0.9,
// full saturation leaves blue at 0.8 of 255, which is cc. White has no saturation, so half
// luminance yields a plain grey.
TEST(PieceGridTint, OddRowsTakeTheDeeperTintOfTheHeaderYellow) {
    const QColor amarelo(0xFF, 0xFF, 0x80);
    const HlsColor hls = rgbToHls(amarelo);
    EXPECT_EQ(hls.hue, 40);
    EXPECT_EQ(hls.luminance, 180);
    EXPECT_EQ(hls.saturation, 240);
    EXPECT_EQ(withLuminance(amarelo, 216).name(), QStringLiteral("#ffffcc"));
    EXPECT_EQ(withLuminance(amarelo, 229).name(), QStringLiteral("#ffffe8"));
    EXPECT_EQ(withLuminance(Qt::white, 120).name(), QStringLiteral("#7f7f7f"));
}

TEST_F(PreEtiquetaProduto, PieceCellsArePaintedInTintsOfTheirHeader) {
    programa(kLinhaPecas, kProdutoKg, 1000, "P");
    pecas(kProdutoKg, 12, 3);
    pecas(kProdutoKg, 10, 2);
    abrir(kLinhaPecas);
    platform::ui::GridModel& model = janela->view_QtdePecas->model();
    // Rows count from 0 here, so the first row takes the deeper tint, the header yellow at
    // luminance 216, and the second the paler one at 229. Two piece rows are planted so that both
    // tints occur.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::BackgroundRole).value<QColor>().name(), QStringLiteral("#ffffcc"));
    EXPECT_EQ(model.data(model.index(1, 1), Qt::BackgroundRole).value<QColor>().name(), QStringLiteral("#ffffe8"));
}

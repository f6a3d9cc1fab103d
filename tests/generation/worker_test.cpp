/*
 * Starts print runs through CriarEtq, which returns while the work goes on in the background, and
 * checks what reaches the printer, the operator and the database. The printers are TCP listeners
 * on the local machine, and the layout used by default prints just the box number, so the received
 * bytes identify a label. Workers hand their screen steps and messages to the GUI thread, which is
 * the test's own, so a test normally calls waitForWorkers() before it looks at results. That call
 * also keeps local controls, queries and listeners alive until the runs that use them have ended.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "generation/geraetiquetatesteira.h"
#include "generation/mensagempadrao.h"
#include "labels/enginesuite.h"
#include "labels/layoutdatabase.h"
#include "platform/db/query.h"
#include "platform/ui/backgroundwork.h"
#include "platform/ui/modal.h"
#include "support/fiforeader.h"
#include "support/tcplistener.h"

using platform::Variant;
using testsupport::LayoutDatabase;
using testsupport::TcpListener;

namespace {

constexpr double kLayout = 900;

// Each listener has its own port, so a test can give runs different printers and tell their labels
// apart.
QString porta(const TcpListener& printer) {
    return QStringLiteral("tcp://127.0.0.1:") + QString::number(printer.port());
}

// Handles GUI events until every worker has ended.
void waitForWorkers() {
    QElapsedTimer clock;
    clock.start();
    // Sleeping here instead would block a worker that waits for a screen step or a message answer,
    // and the count would not reach zero.
    while (platform::ui::BackgroundWork::running() > 0 && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(platform::ui::BackgroundWork::running(), 0);
}

// Handles GUI events (workers' screen steps) until the condition holds.
bool eventually(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more after the loop, so a condition that comes true at the time limit still
    // counts. The condition runs at least twice and must bear being repeated.
    return condition();
}

class Worker : public testsupport::EngineSuite {
protected:
    void SetUp() override {
        EngineSuite::SetUp();
        base.addLayout(kLayout, QStringLiteral("select :NUMERO_CAIXA NUMERO_CAIXA from dual"),
                       QStringLiteral("^XA^FD<<NUMERO_CAIXA>>^FS^XZ"));
        // Records the message and answers at once, so a run is not held up; tests that need the
        // operator to be slow or real replace this answerer.
        platform::ui::setModalAnswerer([this](const platform::ui::ModalRequest& r) -> std::optional<int> {
            messages << r.text;
            return 1;
        });
    }
    void TearDown() override { platform::ui::setModalAnswerer(nullptr); }

    // The least that prints one label. No validation flag is set here, so these tests reach
    // printing without the data a valid box would need.
    TEtiqueta request(const QString& numeroCaixa, const QString& port) const {
        TEtiqueta e;
        e.imprimeTesteira = true;
        e.qtdEtiquetas = 1;
        e.idLayoutImpressao = kLayout;
        e.idLinhaProducao = hostdb::demo::kLineConveyor;
        e.codigoEmpresa = Variant(1);
        e.numeroCaixa = numeroCaixa;
        e.portaImpressora = port;
        return e;
    }

    static QStringList labels(const std::vector<QByteArray>& received) {
        QStringList out;
        // Takes off the fixed frame of the layout and leaves the box number. A label with an empty
        // number becomes an empty string, which still differs from no label at all.
        for (const QByteArray& b : received) out << QString::fromUtf8(b).remove(QStringLiteral("^XA^FD")).remove(QStringLiteral("^FS^XZ\r\n"));
        return out;
    }

    // Built with the fixture, so the plant already exists when SetUp adds the layout.
    LayoutDatabase base{engine()};
    TcpListener printer;
    QStringList messages;
};

TEST_P(Worker, ZeroLabelsMeanOneAndTheStatusBarCountsIt) {
    QStatusBar status;
    QStringList texts;
    // Collects each change of the text, so the test also fails on an extra message or one in the
    // wrong order.
    QObject::connect(&status, &QStatusBar::messageChanged, [&](const QString& t) { texts << t; });
    QProgressBar gauge;
    TEtiqueta e = request(QStringLiteral("A1"), porta(printer));
    e.qtdEtiquetas = 0;
    e.BarraStatus = &status;
    e.BarraProgressao = &gauge;
    TGeraEtiquetaTesteira::CriarEtq(e, false);
    waitForWorkers();
    EXPECT_EQ(labels(printer.waitForConnections(1)), QStringList{QStringLiteral("A1")});
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Etiquetas : 1 de 1"), QStringLiteral("Etiquetas Impressas: 1 de 1")}));
    EXPECT_EQ(gauge.maximum(), 1);
    EXPECT_EQ(gauge.value(), 1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_P(Worker, TheFirstLabelKeepsTheGivenNumberTheOthersTakeTheSequence) {
    TEtiqueta e = request(QStringLiteral("CX-1"), porta(printer));
    e.qtdEtiquetas = 3;
    TGeraEtiquetaTesteira::CriarEtq(e, false);
    waitForWorkers();
    const QStringList printed = labels(printer.waitForConnections(3));
    ASSERT_EQ(printed.size(), 3);
    EXPECT_EQ(printed[0], QStringLiteral("CX-1"));
    // Company 1 prints its factory code (line 1: 007) after the eight-digit number.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}007$")).match(printed[1]).hasMatch()) << printed[1].toStdString();
    // The first eight digits are compared because the factory code follows them: 00000012007 and
    // 00000013007 are consecutive numbers although they differ by 1000 as a whole.
    EXPECT_EQ(printed[2].left(8).toLongLong(), printed[1].left(8).toLongLong() + 1);

    // A second listener keeps the three labels of this run apart from the three already received.
    TcpListener second;
    TEtiqueta isento = request(QStringLiteral("isento"), porta(second));
    isento.qtdEtiquetas = 3;
    // With the number isento and a dataBaseName of blanks no label takes the sequence: the three
    // of them print the given text.
    isento.dataBaseName = QStringLiteral("   ");
    TGeraEtiquetaTesteira::CriarEtq(isento, false);
    waitForWorkers();
    EXPECT_EQ(labels(second.waitForConnections(3)),
              (QStringList{QStringLiteral("isento"), QStringLiteral("isento"), QStringLiteral("isento")}));
}

TEST_P(Worker, ABoxNumberThatCannotBeBuiltIsEmpty) {
    base.exec(QStringLiteral("update korva_pcp.parametro_numero_etiqueta set imprime_empresa = 1 where codigo_empresa = 2"));
    TEtiqueta e = request(QString(), porta(printer));
    e.idLinhaProducao = hostdb::demo::kLineManual;  // company 2, no factory code
    TGeraEtiquetaTesteira::CriarEtq(e, false);
    waitForWorkers();
    // The label is still printed, with nothing in the number's place: one empty string, not an
    // empty list.
    EXPECT_EQ(labels(printer.waitForConnections(1)), QStringList{QString()});
}

// A window that hands over many requests in one loop keeps the GUI thread busy; a run
// with no control or list of the caller's to update must print meanwhile.
TEST_P(Worker, ARunWithNothingOnScreenPrintsWhileTheGuiThreadIsBusy) {
    TGeraEtiquetaTesteira::CriarEtq(request(QStringLiteral("B1"), porta(printer)), false);
    // Asked for before waitForWorkers() starts handling events, so the label has ten seconds to
    // arrive without help from this thread.
    EXPECT_EQ(labels(printer.waitForConnections(1, std::chrono::seconds(10))), QStringList{QStringLiteral("B1")});
    waitForWorkers();
}

TEST_P(Worker, PortRunsLeaveInRequestOrder) {
    // Twenty separate runs of one label each, so the order seen at the printer is the order
    // between runs and not within one.
    for (int i = 1; i <= 20; ++i) TGeraEtiquetaTesteira::CriarEtq(request(QString::number(i), porta(printer)), false);
    waitForWorkers();
    QStringList expected;
    for (int i = 1; i <= 20; ++i) expected << QString::number(i);
    EXPECT_EQ(labels(printer.waitForConnections(20)), expected);
}

TEST_P(Worker, PortRunsWaitForEachOtherButAQueueRunDoesNot) {
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("lp0"));
    // Opening a FIFO for writing blocks until someone opens it for reading, which holds the first
    // run for as long as the test wants.
    ASSERT_EQ(mkfifo(device.toLocal8Bit().constData(), 0600), 0);
    // The first port run blocks on a device nobody reads yet, holding the print section.
    TGeraEtiquetaTesteira::CriarEtq(request(QStringLiteral("P1"), device), false);
    TGeraEtiquetaTesteira::CriarEtq(request(QStringLiteral("P2"), porta(printer)), false);
    TcpListener queuePrinter;
    TEtiqueta queued = request(QStringLiteral("Q1"), porta(queuePrinter));
    queued.usaSpoolImpressora = true;
    TGeraEtiquetaTesteira::CriarEtq(queued, false);

    ASSERT_TRUE(eventually([&] { return queuePrinter.connectionCount() == 1; }));
    EXPECT_EQ(labels(queuePrinter.waitForConnections(1)), QStringList{QStringLiteral("Q1")});
    // P2 has a free printer of its own but still waits, because P1 has not left the print section.
    EXPECT_EQ(printer.connectionCount(), 0u);

    // Reading without blocking: the GUI must keep serving the workers' screen steps.
    const int reader = ::open(device.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    QByteArray received;
    // While no data is there the read returns 0 or -1, and both are ignored. The condition may be
    // asked again after it holds, since the received bytes still end in the line break.
    EXPECT_TRUE(eventually([&] {
        char buffer[256];
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        if (n > 0) received.append(buffer, n);
        return received.endsWith("\r\n");
    }));
    ::close(reader);
    EXPECT_EQ(received, QByteArray("^XA^FDP1^FS^XZ\r\n"));
    waitForWorkers();
    EXPECT_EQ(labels(printer.waitForConnections(1)), QStringList{QStringLiteral("P2")});
}

TEST_P(Worker, QueueRunsWaitingForTheOperatorDoNotDelayTheNextQueueRun) {
    // Four queue runs stop on a message each and stay there until the fifth, a queue run
    // too, has printed; more runs than the pool has threads.
    TcpListener fifthPrinter;
    bool fifthPrinted = false;
    bool released = false;
    // Each waiting answer handles events, so the next run's message is answered inside the one
    // before it. The fourth, innermost call waits for the fifth run and sets released, after which
    // the nested calls return one by one.
    platform::ui::setModalAnswerer([&](const platform::ui::ModalRequest& r) -> std::optional<int> {
        messages << r.text;
        if (messages.size() == 4) {
            fifthPrinted = eventually([&] { return fifthPrinter.connectionCount() == 1; });
            // Set even if the fifth label did not arrive in time, so the test can end and report
            // the failure.
            released = true;
        }
        while (!released) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return 1;
    });
    for (int i = 0; i < 4; ++i) {
        TEtiqueta blocked = request(QStringLiteral("B"), porta(printer));
        blocked.usaSpoolImpressora = true;
        // There is no such layout, which gives each blocked run its message and keeps it from
        // printing.
        blocked.idLayoutImpressao = 4343;
        TGeraEtiquetaTesteira::CriarEtq(blocked, false);
    }
    TEtiqueta fifth = request(QStringLiteral("Q5"), porta(fifthPrinter));
    fifth.usaSpoolImpressora = true;
    TGeraEtiquetaTesteira::CriarEtq(fifth, false);
    waitForWorkers();
    EXPECT_TRUE(fifthPrinted);
    EXPECT_EQ(messages.size(), 4);
    EXPECT_EQ(labels(fifthPrinter.waitForConnections(1)), QStringList{QStringLiteral("Q5")});
    EXPECT_EQ(printer.connectionCount(), 0u);
}

TEST_P(Worker, AnErrorEscapingAStageEndsTheRunWithItsMessage) {
    // Without its table the layout look-up raises a database error, which no stage turns into a
    // message of its own.
    base.exec(QStringLiteral("drop table korva_ven.layout_exp"));
    TGeraEtiquetaTesteira::CriarEtq(request(QStringLiteral("X"), porta(printer)), false);
    waitForWorkers();
    ASSERT_EQ(messages.size(), 1);
    const QString lead = QStringLiteral("Problemas na geração da etiqueta! ") + QChar(13);
    EXPECT_TRUE(messages[0].startsWith(lead)) << messages[0].toStdString();
    EXPECT_GT(messages[0].size(), lead.size()) << "the error's own text follows";
    EXPECT_EQ(printer.connectionCount(), 0u);
}

TEST_P(Worker, AClosedBalanceListStaysClosed) {
    platform::db::Query saldo;
    saldo.setSQLText(QStringLiteral("select codigo_produto CODIGO_PRODUTO from korva_ven.produto"));
    TEtiqueta e = request(QStringLiteral("X"), porta(printer));
    // The query has its SQL but has not been opened; the refresh at the end of the run must not
    // open it for the caller.
    e.Q_SaldoProducao = &saldo;
    TGeraEtiquetaTesteira::CriarEtq(e, false);
    waitForWorkers();
    EXPECT_FALSE(saldo.Active());
    EXPECT_EQ(printer.waitForConnections(1).size(), 1u);
}

TEST_P(Worker, AMissingLayoutIsReportedAndEndsTheRun) {
    TEtiqueta e = request(QStringLiteral("X"), porta(printer));
    e.idLayoutImpressao = 4242;
    // Two labels are asked for but one message is expected, so the run ends at the first and does
    // not report the layout again.
    e.qtdEtiquetas = 2;
    TGeraEtiquetaTesteira::CriarEtq(e, false);
    waitForWorkers();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Verifique a existência do Layout Informado(4242)!")});
    EXPECT_EQ(printer.connectionCount(), 0u);
}

TEST_P(Worker, ALayoutErrorIsShownAndTheSecondaryLayoutIsNotTried) {
    // LOTE_X is not a parameter that the printing routine fills, so preparing this layout fails.
    // The secondary layout is the working one: had it been tried, the printer would have had a
    // connection.
    base.addLayout(901, QStringLiteral("select :LOTE_X L from dual"), QStringLiteral("^XA^XZ"));
    TEtiqueta e = request(QStringLiteral("X"), porta(printer));
    e.idLayoutImpressao = 901;
    e.idLayoutImpressaoSecundaria = kLayout;
    TGeraEtiquetaTesteira::CriarEtq(e, false);
    waitForWorkers();
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "Parâmetro (LOTE_X) informado no SQL do Layout de Etiqueta (901) não previsto na Rotina de Impressão")});
    EXPECT_EQ(printer.connectionCount(), 0u);
    EXPECT_EQ(base.stamps(901), 0);
}

TEST_P(Worker, ASecondaryLayoutPrintsAfterThePrimary) {
    // Prints a constant instead of the box number, so the two layouts can be told apart at the
    // printer.
    base.addLayout(902, QStringLiteral("select 'sec' S from dual"), QStringLiteral("^XA^FD<<S>>^FS^XZ"));
    TEtiqueta e = request(QStringLiteral("PRI"), porta(printer));
    e.idLayoutImpressaoSecundaria = 902;
    TGeraEtiquetaTesteira::CriarEtq(e, false);
    waitForWorkers();
    EXPECT_EQ(labels(printer.waitForConnections(2)), (QStringList{QStringLiteral("PRI"), QStringLiteral("sec")}));
}

// A second copy is marked and logged before printing; a label that does not print
// loses the mark (here the secondary layout fails) and keeps the log.
TEST_P(Worker, ASecondCopyThatDoesNotPrintLosesItsMarkButKeepsItsLog) {
    base.addLayout(901, QStringLiteral("select :LOTE_X L from dual"), QStringLiteral("^XA^XZ"));
    base.exec(QStringLiteral("insert into korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, segunda_via) values (8801, 'V1', 0)"));
    base.exec(QStringLiteral("insert into korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, segunda_via) values (8802, 'V2', 0)"));
    // V1 has no secondary layout and prints; V2 gets layout 901, which fails. The first run has
    // ended before the second starts.
    for (const auto& [numero, secundaria] : {std::pair{"V1", 0.0}, std::pair{"V2", 901.0}}) {
        TEtiqueta e = request(QString::fromLatin1(numero), porta(printer));
        e.seta2ViaImpressa = true;
        e.idLoteEntrada = Variant(numero == QLatin1String("V1") ? 8801 : 8802);
        // Given as text on purpose: the log must hold it as the number 3.
        e.idMotivoSegundaVia = Variant(QStringLiteral("3"));
        e.nomeTerminal = QStringLiteral("EST01");
        e.idLayoutImpressaoSecundaria = secundaria;
        TGeraEtiquetaTesteira::CriarEtq(e, false);
        waitForWorkers();
    }
    const auto mark = [&](const char* numero) {
        return base.exec(QStringLiteral("select segunda_via from korva_pcp.lote_entrada where numero_caixa = :n"),
                         {{"n", platform::db::ftString, QString::fromLatin1(numero)}}).rows.at(0).at(0).toInteger();
    };
    EXPECT_EQ(mark("V1"), 1);
    EXPECT_EQ(mark("V2"), 0);
    const auto log = base.exec(QStringLiteral("select id_lote_entrada, id_motivo_segunda_via, estacao from korva_pcp.segunda_via order by 1"));
    ASSERT_EQ(log.rows.size(), 2u);
    EXPECT_EQ(log.rows[1][0].toNumber(), 8802);
    EXPECT_EQ(log.rows[1][1].toNumber(), 3);
    EXPECT_EQ(log.rows[1][2].toText(), QStringLiteral("EST01"));
    EXPECT_EQ(messages.size(), 1);
}

TEST_P(Worker, ARunWithoutPrintingStillFlashesTheConfirmationPanel) {
    QWidget panel;
    int shown = 0;
    QTimer poll;
    // Samples the panel every 50 ms while waitForWorkers() handles events, because it is hidden
    // again by the end and a single look would miss it.
    QObject::connect(&poll, &QTimer::timeout, [&] { shown += panel.isVisible() ? 1 : 0; });
    poll.start(50);
    TEtiqueta e = request(QStringLiteral("X"), porta(printer));
    e.imprimeTesteira = false;
    e.pnlConfirmaPesagem = &panel;
    TGeraEtiquetaTesteira::CriarEtq(e, false);
    waitForWorkers();
    EXPECT_GT(shown, 0);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(printer.connectionCount(), 0u);
}

TEST_P(Worker, TheCallersListsAreRefreshedAndAFailingPalletListIsReported) {
    // Exists just so that the pallet list can be opened and then lose its table, which makes its
    // refresh fail.
    base.exec(QStringLiteral("create table korva_pcp.pallet_teste (id number)"));
    platform::db::Query rastreio, saldo, pallet;
    // Counts the layouts already used, a figure that printing changes, so the list shows the new
    // count if it is read again after the label has printed.
    rastreio.setSQLText(QStringLiteral("select count(*) N from korva_ven.layout_exp where qtde_utilizacao > 0"));
    rastreio.Open();
    saldo.setSQLText(QStringLiteral("select codigo_produto CODIGO_PRODUTO from korva_ven.produto order by 1"));
    saldo.Open();
    // Moves off the first row, so that keeping the caller's place can be told from simply going
    // back to the start.
    saldo.Next();
    saldo.Next();
    const QString product = saldo.FieldByName(QStringLiteral("CODIGO_PRODUTO")).AsString();
    pallet.setSQLText(QStringLiteral("select id from korva_pcp.pallet_teste"));
    pallet.Open();
    base.exec(QStringLiteral("drop table korva_pcp.pallet_teste"));

    TEtiqueta e = request(QStringLiteral("X"), porta(printer));
    e.Q_Rastreabilidade = &rastreio;
    e.Q_SaldoProducao = &saldo;
    e.Q_BuscaPallet = &pallet;
    TGeraEtiquetaTesteira::CriarEtq(e, false);
    waitForWorkers();
    EXPECT_EQ(rastreio.Fields(0).AsInteger(), 1);
    EXPECT_EQ(saldo.FieldByName(QStringLiteral("CODIGO_PRODUTO")).AsString(), product);
    EXPECT_GT(saldo.RecNo(), 1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Problemas com a impressão da Etiqueta Pallet!")});
    EXPECT_EQ(printer.waitForConnections(1).size(), 1u);
}

TEST_P(Worker, TheWorkerWaitsUntilTheOperatorClosesItsMessage) {
    // Without an answerer the real window appears and waits for a key.
    platform::ui::setModalAnswerer(nullptr);
    qputenv("PRELABEL_ERROR_SOUND", "/nonexistent/Erro.wav");
    int runningWhileShown = -1;
    QString shownText;
    // Answers the message window once the worker has shown it.
    QTimer poll;
    // The window appears once the worker's message reaches this thread, at a moment the test
    // cannot know, so the timer looks for it every 50 ms and does nothing until then.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<TF_MensagemPadrao*>(QApplication::activeModalWidget());
        if (!window) return;
        poll.stop();
        shownText = window->lblMsg->text();
        // Read before the key closes the window: the run must still count as running while its
        // message is on the screen.
        runningWhileShown = platform::ui::BackgroundWork::running();
        QTest::keyClick(window, Qt::Key_Return);
    });
    poll.start(50);
    TEtiqueta e = request(QStringLiteral("X"), porta(printer));
    e.idLayoutImpressao = 4343;
    TGeraEtiquetaTesteira::CriarEtq(e, false);
    waitForWorkers();
    qunsetenv("PRELABEL_ERROR_SOUND");
    EXPECT_EQ(runningWhileShown, 1);
    EXPECT_EQ(shownText, QStringLiteral("Verifique a existência do Layout Informado(4343)!"));
}

TEST_P(Worker, ABatchOfRequestsDoesNotCostAThreadEach) {
    // Linux lists one directory here for each thread of the process.
    auto threads = [] { return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
    const auto before = threads();
    qsizetype most = before;
    for (int i = 0; i < 300; ++i) {
        TEtiqueta e = request(QString::number(i), porta(printer));
        // Half the runs go by the queue and half by the port, so neither way may take a thread for
        // each request.
        e.usaSpoolImpressora = i % 2 == 0;
        TGeraEtiquetaTesteira::CriarEtq(e, false);
        // Measured after each request, since the peak comes while the batch is being handed over
        // and could be gone by the end.
        most = std::max(most, threads());
    }
    waitForWorkers();
    EXPECT_LT(most - before, 10);
    EXPECT_EQ(printer.waitForConnections(300).size(), 300u);
}

// Registers the tests above for the database engines, whose choice reaches the fixture through
// engine().
PRELABEL_ON_EACH_ENGINE(Worker);

}  // namespace

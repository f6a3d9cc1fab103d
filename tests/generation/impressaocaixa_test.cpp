/*
 * Stores a box, prints its label through TGeraEtiquetaTesteira to a local TCP listener, and checks
 * that box row, recorded reason and operator messages agree with whether the label went out. The
 * fixture holds one long text and two layouts that print it, one by a template, the other by
 * record and field rows. It answers modal dialogs itself and gathers their texts in messages. The
 * box is stored before the print, because a failed print must have a row to take back. The last
 * test runs Execute inside a PrintRun, where the failure has to come back in the order's summary.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <optional>

#include "generation/geraetiquetatesteira.h"
#include "generation/printrun.h"
#include "labels/enginesuite.h"
#include "labels/layoutdatabase.h"
#include "platform/ui/modal.h"
#include "support/tcplistener.h"

using platform::Variant;
using namespace platform::db;
using testsupport::LayoutDatabase;
using testsupport::TcpListener;

namespace {

constexpr double kCurrentLayout = 960;
constexpr double kOlderLayout = 961;
// More than the socket buffers hold, so a printer breaking off is met while sending.
const QString kText(32 << 20, u'x');

// Refusing leaves nobody on the port, so connecting fails; Closing accepts and resets once data
// arrives, so sending fails midway; Good collects what it is sent.
enum class Printer { Refusing, Closing, Good };

// A box stored, then its label printed by either layout road to a printer that behaves
// as the case says: the box stays exactly when the label went out.
class LabelOfABox : public testsupport::EngineSuite {
protected:
    void SetUp() override {
        EngineSuite::SetUp();
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        // Answers at once with 1, so a failing print goes on without waiting for a person, and
        // keeps the text for the checks.
        platform::ui::setModalAnswerer([this](const platform::ui::ModalRequest& r) -> std::optional<int> {
            messages << r.text;
            return 1;
        });
        base.exec(QStringLiteral("create table korva_ven.rotulo_teste (texto CLOB)"));
        base.exec(QStringLiteral("insert into korva_ven.rotulo_teste values (:t)"), {{"t", ftString, kText}});
        base.addLayout(kCurrentLayout, QStringLiteral("select texto TEXTO from korva_ven.rotulo_teste"),
                       QStringLiteral("<<TEXTO>>"));
        // The older road has an empty template and 0 as last argument; its output comes from
        // record 9700 and field 9701 below, whose V type names the TEXTO column. The null length
        // leaves the text as long as it is, so both layouts are held to the same bytes.
        base.addLayout(kOlderLayout, QStringLiteral("select texto TEXTO from korva_ven.rotulo_teste"), QString(), {}, {}, 0);
        base.exec(QStringLiteral("insert into korva_ven.layout_exp_registro values (9700, :l, 1, null, 'R')"),
                  {{"l", ftFloat, kOlderLayout}});
        base.exec(QStringLiteral("insert into korva_ven.layout_exp_campo values (9701, 9700, 1, 'V', null, null, 'TEXTO', 'C', 0)"));
    }
    // The answerer captures this, so it is taken out while the fixture still exists; a later
    // dialog would otherwise write to a dead list.
    void TearDown() override {
        platform::ui::setModalAnswerer(nullptr);
        qunsetenv("TMPDIR");
    }

    // Reads the first cell of the first row, so the statement must return a row, as select
    // count(*) does even when nothing matches.
    qint64 count(const QString& sql) { return base.exec(sql).rows.at(0).at(0).toInteger(); }

    QTemporaryDir tmp;
    LayoutDatabase base{engine()};
    QStringList messages;
};

TEST_P(LabelOfABox, IsKeptExactlyWhenItsLabelWentOut) {
    struct Case {
        const char* name;
        double layout;
        Printer printer;
    };
    const Case cases[] = {
        {"current, refusing", kCurrentLayout, Printer::Refusing}, {"current, closing", kCurrentLayout, Printer::Closing},
        {"current, good", kCurrentLayout, Printer::Good},         {"older, refusing", kOlderLayout, Printer::Refusing},
        {"older, closing", kOlderLayout, Printer::Closing},       {"older, good", kOlderLayout, Printer::Good},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A reason left by the previous failing case would break the check for exactly one row.
        base.exec(QStringLiteral("delete korva_pcp.lote_entrada_nao_impressa"));
        std::optional<TcpListener> printer;
        quint16 port = 0;
        if (c.printer == Printer::Refusing) {
            // The listener takes a free port and gives it up at the end of this block: the address
            // stays well formed, but nobody answers there.
            TcpListener gone;
            port = gone.port();
        } else {
            printer.emplace(0, c.printer == Printer::Closing ? TcpListener::Mode::ResetOnData : TcpListener::Mode::Collect);
            port = printer->port();
        }
        TEtiqueta e;
        e.geraLoteEntrada = true;
        // CX1 to CX6, one number per case, so the count below can't see an earlier case's box.
        e.numeroCaixa = QStringLiteral("CX%1").arg(++n);
        e.sequencialProduto = hostdb::demo::kProductPicanha;
        e.idLinhaProducao = hostdb::demo::kLineConveyor;
        e.idLayoutImpressao = c.layout;
        e.portaImpressora = QStringLiteral("tcp://127.0.0.1:%1").arg(port);
        TGeraEtiquetaTesteira worker(e, false);
        worker.validouEtq = true;
        worker.GravarLoteEntrada();
        const bool good = c.printer == Printer::Good;
        EXPECT_EQ(worker.ImprimirEtiqueta(false), good);
        const QString box = QStringLiteral("select count(*) from korva_pcp.lote_entrada where numero_caixa = '%1'").arg(e.numeroCaixa);
        EXPECT_EQ(count(box), good ? 1 : 0);
        const auto reasons = base.exec(QStringLiteral("select motivo from korva_pcp.lote_entrada_nao_impressa")).rows;
        if (good) {
            EXPECT_TRUE(reasons.empty());
            const QByteArray received = printer->waitForConnections(1).at(0);
            // 32 << 20 is 33,554,432 characters of one byte each, and the line end adds 2:
            // 33,554,434 bytes. A transfer broken off would come out shorter.
            EXPECT_EQ(received.size(), kText.size() + 2);
            EXPECT_TRUE(received.startsWith("xxx") && received.endsWith("x\r\n"));
        } else {
            ASSERT_EQ(reasons.size(), 1u);
            EXPECT_EQ(reasons[0][0].toText(), QStringLiteral("04-Falha na impressão"));
            EXPECT_FALSE(messages.isEmpty()) << "the operator is told the label did not print";
        }
        messages.clear();
    }
}

TEST_P(LabelOfABox, IsTakenBackWhenTheLayoutsDataFindsNoRow) {
    constexpr double kEmptyLayout = 962;
    // The query is valid but finds nothing, so the print fails for lack of data while the printer
    // is there and must see no connection.
    base.addLayout(kEmptyLayout, QStringLiteral("select texto TEXTO from korva_ven.rotulo_teste where 1 = 0"),
                   QStringLiteral("<<TEXTO>>"));
    TcpListener printer;
    TEtiqueta e;
    e.geraLoteEntrada = true;
    e.numeroCaixa = QStringLiteral("CX-VAZIO");
    e.sequencialProduto = hostdb::demo::kProductPicanha;
    e.idLinhaProducao = hostdb::demo::kLineConveyor;
    e.idLayoutImpressao = kEmptyLayout;
    e.portaImpressora = QStringLiteral("tcp://127.0.0.1:%1").arg(printer.port());
    TGeraEtiquetaTesteira worker(e, false);
    worker.validouEtq = true;
    worker.GravarLoteEntrada();
    EXPECT_FALSE(worker.ImprimirEtiqueta(false));
    EXPECT_EQ(count(QStringLiteral("select count(*) from korva_pcp.lote_entrada where numero_caixa = 'CX-VAZIO'")), 0);
    const auto reasons = base.exec(QStringLiteral("select motivo from korva_pcp.lote_entrada_nao_impressa")).rows;
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons[0][0].toText(), QStringLiteral("04-Falha na impressão"));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (962)")));
    EXPECT_EQ(printer.connectionCount(), 0u);
}

// A label of a window's print order that does not go out is told by the order's one
// message, with the port's own text, on either layout road: no message of its own.
TEST_P(LabelOfABox, InAPrintOrderFailsIntoTheOrdersMessage) {
    for (const double layout : {kCurrentLayout, kOlderLayout}) {
        SCOPED_TRACE(layout);
        quint16 port = 0;
        {
            TcpListener gone;
            port = gone.port();
        }
        QObject window;
        std::optional<PrintRun::Summary> summary;
        const auto run = PrintRun::start(&window, {{}, [&](const PrintRun::Summary& s) { summary = s; }});
        bool takenBack = false;
        TEtiqueta e;
        e.numeroCaixa = QStringLiteral("PRE1");
        e.imprimeTesteira = true;
        e.sequencialProduto = hostdb::demo::kProductPicanha;
        e.idLinhaProducao = hostdb::demo::kLineConveyor;
        e.idLayoutImpressao = layout;
        e.portaImpressora = QStringLiteral("tcp://127.0.0.1:%1").arg(port);
        e.printRun = run;
        // The label carries both the run and the number add returned, which tie its outcome to
        // this order; the callback given here must run when the label fails.
        e.printRunNumber = run->add([&] { takenBack = true; });
        run->handedOver();
        TGeraEtiquetaTesteira worker(e, false);
        worker.Execute();
        // Gives a summary that arrives through the event loop up to 200 passes to do so, and stops
        // as soon as it is there. The assertion after it keeps an empty summary from being read.
        for (int i = 0; i < 200 && !summary; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->sent, 0);
        EXPECT_EQ(summary->total, 1);
        // Compared by its start, since the port number differs from run to run.
        EXPECT_TRUE(summary->failure.startsWith(QStringLiteral("Problemas ao abrir a porta tcp://127.0.0.1:"))) << summary->failure.toStdString();
        EXPECT_TRUE(takenBack);
        EXPECT_TRUE(messages.isEmpty()) << "the order tells it, once: " << messages.join(u'|').toStdString();
        messages.clear();
    }
}

// TEST_P bodies run only for an instantiated suite, so a suite without such a line would test
// nothing.
PRELABEL_ON_EACH_ENGINE(LabelOfABox);

}  // namespace

#include "labels/printersend.h"
#include "platform/print/printers.h"
#include "sendfailure.h"
#include "support/cupsqueues.h"
#include "support/fiforeader.h"
#include "support/portsfile.h"
#include "support/tcplistener.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

using testsupport::FifoReader;
using testsupport::PortsFile;
using testsupport::TcpListener;
namespace queues = testsupport::cups;

namespace {

QString nameOf(const queues::Queue& queue) { return QString::fromLatin1(queue.name); }

// The port is repeated exactly as the caller wrote it, so lpt9 or a name with blanks stays that
// way in the message.
QString openingMessage(const QString& port) {
    return QStringLiteral("Problemas ao abrir a porta ") + port + QStringLiteral(" da impressora !");
}

// Differs from the opening message: it is raised for a tcp address that lacks its port number,
// where there is nothing to connect to.
QString connectionMessage(const QString& port) {
    return QStringLiteral("Problemas ao abrir conexão com a porta ") + port + QStringLiteral(" da impressora !");
}

// Names no port. It belongs to the stage after a successful open, when the write fails or stalls.
const QString kSendingMessage = QStringLiteral("Problemas ao enviar dados para a impressora !");

// Ports are looked up in a folder of their own, with LPT1 a FIFO, LPT2 a full disk and
// LPT9 a device the machine lacks.
class EnviaDadosImpressoraTest : public ::testing::Test {
protected:
    // This only maps names to paths and creates neither lp0 nor lp8; a test that needs LPT1 to
    // work makes lp0 with a FifoReader. /dev/full opens normally and then fails writes for lack of
    // space, which separates a sending failure from an opening one.
    void SetUp() override {
        ports_.write("[ports]\nLPT1=" + QFile::encodeName(ports_.pathFor("lp0")) +
                     "\nLPT2=/dev/full\nLPT9=" + QFile::encodeName(ports_.pathFor("lp8")) + "\n");
    }

    PortsFile ports_;
};

// The input is text and the expectation is bytes, so a case pins the encoding as well as the line
// end.
struct FileCase {
    const char* what;
    QString data;
    QString port;
    QByteArray expected;
};

class EnviaDadosImpressoraToFile : public EnviaDadosImpressoraTest,
                                   public ::testing::WithParamInterface<FileCase> {};

TEST_P(EnviaDadosImpressoraToFile, WritesTheTextAndOneLineEnd) {
    EXPECT_EQ(sendFailure(GetParam().data, GetParam().port), QString());
    EXPECT_EQ(ports_.read(GetParam().port), GetParam().expected);
}

// ABCDEF is 6 bytes plus CR LF, hence 8. The last case shows that TSPRN is matched in upper case
// only, unlike GENERIC, which is accepted in any case.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnviaDadosImpressoraToFile,
    ::testing::Values(FileCase{"six characters give eight bytes", QStringLiteral("ABCDEF"),
                               QStringLiteral("label.txt"), "ABCDEF\r\n"},
                      FileCase{"c cedilla as its two bytes", QStringLiteral("ç"), QStringLiteral("label.txt"),
                               "\xC3\xA7\r\n"},
                      FileCase{"the euro sign as its three bytes", QStringLiteral("€"), QStringLiteral("label.txt"),
                               "\xE2\x82\xAC\r\n"},
                      FileCase{"lower-case tsprn is a file", QStringLiteral("^XA^XZ"), QStringLiteral("tsprn"),
                               "^XA^XZ\r\n"}),
    [](const auto& info) { return std::to_string(info.index); });

// The blank check comes before the port is looked at, so even the missing LPT9 raises nothing.
// Control characters such as \x01 count as blank too.
TEST_F(EnviaDadosImpressoraTest, BlankTextOpensNothing) {
    TcpListener printer;
    const QString ports[] = {QStringLiteral("label.txt"), QStringLiteral("LPT9"), QStringLiteral("GENERIC"),
                             QStringLiteral("TSPRN"), QStringLiteral("tcp://127.0.0.1:%1").arg(printer.port())};
    for (const QString& port : ports) {
        for (const QString& blank : {QString(), QStringLiteral("  "), QStringLiteral("\r\n"),
                                    QStringLiteral(" \t\r\n\x01 ")})
            EXPECT_EQ(sendFailure(blank, port), QString()) << port.toStdString();
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("label.txt")));
    EXPECT_EQ(printer.connectionCount(), 0u);
}

TEST_F(EnviaDadosImpressoraTest, FailuresRaiseTheirMessages) {
    quint16 closedPort;
    {
        // Takes a free port and gives it up at the end of the block, leaving a number nobody
        // listens on, so the connection is refused.
        const TcpListener gone;
        closedPort = gone.port();
    }
    const QString refused = QStringLiteral("tcp://127.0.0.1:%1").arg(closedPort);
    // The cases fail at different stages: a missing device, a refused connection and an absent
    // folder on opening, LPT2 on writing, and an address without a port before any connection.
    const struct {
        QString port;
        QString message;
    } cases[] = {
        {QStringLiteral("LPT9"), openingMessage(QStringLiteral("LPT9"))},
        {QStringLiteral("lpt9"), openingMessage(QStringLiteral("lpt9"))},
        {refused, openingMessage(refused)},
        {QStringLiteral("absent/label.txt"), openingMessage(QStringLiteral("absent/label.txt"))},
        {QStringLiteral("LPT2"), kSendingMessage},
        {QStringLiteral("tcp://127.0.0.1"), connectionMessage(QStringLiteral("tcp://127.0.0.1"))},
    };
    for (const auto& failure : cases)
        EXPECT_EQ(sendFailure(QStringLiteral("^XA^XZ"), failure.port), failure.message) << failure.port.toStdString();
    // A device that cannot be opened must not turn into a new file, neither under the port's name
    // nor at the mapped path.
    EXPECT_FALSE(QFile::exists(QStringLiteral("LPT9")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("lpt9")));
    EXPECT_FALSE(QFile::exists(ports_.pathFor("lp8")));
}

TEST_F(EnviaDadosImpressoraTest, DeviceReceivesTheText) {
    // The reader has to be in place before the send, because opening a FIFO for writing needs
    // someone at the reading end.
    FifoReader device(ports_.pathFor("lp0"));
    EXPECT_EQ(sendFailure(QStringLiteral("ABCDEF"), QStringLiteral("LPT1")), QString());
    EXPECT_EQ(device.take(), QByteArray("ABCDEF\r\n"));
}

TEST_F(EnviaDadosImpressoraTest, NetworkPrinterReceivesTheText) {
    TcpListener printer;
    EXPECT_EQ(sendFailure(QStringLiteral("ç"), QStringLiteral("tcp://127.0.0.1:%1").arg(printer.port())), QString());
    EXPECT_EQ(printer.waitForConnections(1), std::vector<QByteArray>{"\xC3\xA7\r\n"});
}

TEST_F(EnviaDadosImpressoraTest, NetworkPrinterBreakingOffRaisesTheSendingMessage) {
    TcpListener printer(0, TcpListener::Mode::ResetOnData);
    // More than the socket buffers hold, so the write meets the reset.
    const QString label(32 << 20, u'x');
    // The connection itself succeeds, so the failure is reported as one of sending and not of
    // opening.
    EXPECT_EQ(sendFailure(label, QStringLiteral("tcp://127.0.0.1:%1").arg(printer.port())), kSendingMessage);
}

// Small limits: a device or printer that takes nothing must fail the label, never
// stall the station; the limits only guard against a hang here.
constexpr const char* kSmallLimits = "[devices]\nwriteTimeout=0.3\n[tcp]\nconnectTimeout=5\nwriteTimeout=0.3\n";

TEST_F(EnviaDadosImpressoraTest, ADeviceThatTakesNothingFailsAndTheNextLabelGoesThrough) {
    // Made with mkfifo instead of a FifoReader, so that the FIFO exists with nobody reading it.
    const QByteArray fifo = QFile::encodeName(ports_.pathFor("lp2"));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    ports_.write("[ports]\nLPT3=" + fifo + "\n" + kSmallLimits);
    // Nobody reads the FIFO: opening never succeeds.
    EXPECT_EQ(sendFailure(QStringLiteral("^XA^XZ"), QStringLiteral("LPT3")), openingMessage(QStringLiteral("LPT3")));
    // A reader that has it open but reads nothing: the write stalls once the pipe is full.
    const int idle = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    // O_NONBLOCK lets the reading end open at once; without it, open would wait for a writer and
    // the test would hang.
    ASSERT_GE(idle, 0);
    // 1 << 20 is 1,048,576 characters of one byte each, well over a pipe's usual 64 KiB, so the
    // write fills it and then runs into the 0.3 limit.
    EXPECT_EQ(sendFailure(QString(1 << 20, u'x'), QStringLiteral("LPT3")), kSendingMessage);
    ::close(idle);
    // Clears the path, since the FifoReader below sets up its own FIFO there.
    ASSERT_TRUE(QFile::remove(QString::fromLocal8Bit(fifo)));
    {
        FifoReader device(QString::fromLocal8Bit(fifo));
        EXPECT_EQ(sendFailure(QStringLiteral("ABC"), QStringLiteral("LPT3")), QString());
        EXPECT_EQ(device.take(), QByteArray("ABC\r\n"));
    }
}

TEST_F(EnviaDadosImpressoraTest, APrinterThatKeepsItsSideOpenStillGetsEveryLabel) {
    ports_.write(kSmallLimits);
    TcpListener printer(0, TcpListener::Mode::KeepOpen);
    const QString port = QStringLiteral("tcp://127.0.0.1:%1").arg(printer.port());
    // Each label is sent over its own connection, and the send must succeed although the printer
    // never closes its side.
    for (const char* label : {"A", "B", "C"}) EXPECT_EQ(sendFailure(QString::fromLatin1(label), port), QString());
    EXPECT_EQ(printer.waitForConnections(3), (std::vector<QByteArray>{"A\r\n", "B\r\n", "C\r\n"}));
}

TEST_F(EnviaDadosImpressoraTest, APrinterThatTakesNothingFailsAndTheNextLabelGoesThrough) {
    ports_.write(kSmallLimits);
    TcpListener stalled(0, TcpListener::Mode::NeverRead);
    const QString label(32 << 20, u'x');
    EXPECT_EQ(sendFailure(label, QStringLiteral("tcp://127.0.0.1:%1").arg(stalled.port())), kSendingMessage);
    // A new listener shows that the label given up on leaves nothing behind that blocks the next
    // one.
    TcpListener printer;
    EXPECT_EQ(sendFailure(QStringLiteral("ok"), QStringLiteral("tcp://127.0.0.1:%1").arg(printer.port())), QString());
    EXPECT_EQ(printer.waitForConnections(1), std::vector<QByteArray>{"ok\r\n"});
}

// Names written the Windows way are the device, never a plain file in the working folder.
TEST_F(EnviaDadosImpressoraTest, WindowsSpellingsOfADeviceNameAreTheDevice) {
    // LPT1's device does not exist yet.
    for (const QString& port : {QStringLiteral("LPT1:"), QStringLiteral("LPT1 "), QStringLiteral(" lpt1: ")}) {
        // The failure proves that the name was resolved to lp0, which is missing: taken as a plain
        // file name it would have been created.
        EXPECT_EQ(sendFailure(QStringLiteral("^XA^XZ"), port), openingMessage(port)) << port.toStdString();
        EXPECT_FALSE(QFile::exists(port)) << port.toStdString();
    }
    FifoReader device(ports_.pathFor("lp0"));
    EXPECT_EQ(sendFailure(QStringLiteral("ABC"), QStringLiteral("LPT1:")), QString());
    EXPECT_EQ(device.take(), QByteArray("ABC\r\n"));
}

TEST_F(EnviaDadosImpressoraTest, GenericInAnyCaseGoesRawToTheFirstMatchingPrinter) {
    TcpListener first(queues::kFirstGeneric.port);
    TcpListener second(queues::kSecondGeneric.port);
    // Selects another printer first, so that the last check shows the send itself moved the
    // selection to the generic queue.
    platform::print::selectPrinter(nameOf(queues::kOffice));

    EXPECT_EQ(sendFailure(QStringLiteral("ç"), QStringLiteral("generic")), QString());
    // Two bytes for the cedilla and no CR LF, as the raw job adds no line end.
    EXPECT_EQ(first.waitForConnections(1), std::vector<QByteArray>{"\xC3\xA7"});
    EXPECT_EQ(second.connectionCount(), 0u);
    EXPECT_EQ(platform::print::selectedPrinter(), nameOf(queues::kFirstGeneric));
}

TEST_F(EnviaDadosImpressoraTest, PrintTextChannelPrintsOnTheSelectedPrinter) {
    TcpListener office(queues::kOffice.port);
    platform::print::selectPrinter(nameOf(queues::kOffice));

    EXPECT_EQ(sendFailure(QStringLiteral("^XA^FDç^FS^XZ"), QStringLiteral("TSPRN")), QString());
    const std::vector<QByteArray> jobs = office.waitForConnections(1);
    // Stops the test here if no job came, because front() on an empty vector is undefined.
    ASSERT_EQ(jobs.size(), 1u);
    // This channel renders the text as a page, so the job is a PDF document and not the label's
    // own bytes.
    EXPECT_TRUE(jobs.front().startsWith("%PDF"));
}

TEST_F(EnviaDadosImpressoraTest, PrintTextChannelFailuresRaiseTheirMessages) {
    platform::print::selectPrinter(QStringLiteral("Not_Installed"));
    EXPECT_EQ(sendFailure(QStringLiteral("^XA^XZ"), QStringLiteral("TSPRN")),
              openingMessage(QStringLiteral("TSPRN")));

    // A queue that refuses jobs still opens and accepts text; the refusal shows only on closing,
    // which has its own message.
    platform::print::selectPrinter(nameOf(queues::kRejecting));
    EXPECT_EQ(sendFailure(QStringLiteral("^XA^XZ"), QStringLiteral("TSPRN")),
              QStringLiteral("Problemas ao fechar a conexão com a impressora !"));
}

TEST(EnviaDadosSpooler, NoMatchingPrinterSendsToTheSelectedOne) {
    TcpListener office(queues::kOffice.port);
    platform::print::selectPrinter(nameOf(queues::kOffice));

    // With no match the job goes to the current printer and the selection stays as it was.
    EXPECT_TRUE(EnviaDadosSpooler(QStringLiteral("No_Such_Printer"), QStringLiteral("ç")));
    EXPECT_EQ(office.waitForConnections(1), std::vector<QByteArray>{"\xC3\xA7"});
    EXPECT_EQ(platform::print::selectedPrinter(), nameOf(queues::kOffice));
}

TEST(EnviaDadosSpooler, ReportsADocumentNotHandedOver) {
    EXPECT_FALSE(EnviaDadosSpooler(QStringLiteral("rejecting"), QStringLiteral("^XA^XZ")));
    // The matching queue stays selected even though its job failed.
    EXPECT_EQ(platform::print::selectedPrinter(), nameOf(queues::kRejecting));

    // Now neither the named printer nor the selected one exists, so there is nothing to fall back
    // on.
    platform::print::selectPrinter(QStringLiteral("Not_Installed"));
    EXPECT_FALSE(EnviaDadosSpooler(QStringLiteral("No_Such_Printer"), QStringLiteral("^XA^XZ")));
}

}  // namespace

#include "platform/print/portoutput.h"
#include "support/fiforeader.h"
#include "support/portsfile.h"
#include "support/tcplistener.h"

#include <QFile>
#include <gtest/gtest.h>

using platform::print::portOutput;
using testsupport::FifoReader;
using testsupport::PortsFile;
using testsupport::TcpListener;

namespace {

struct Steps {
    bool opened = false;
    bool written = false;
    bool closed = false;
};

// Runs open, write and close as a label printer would: close is tried after a failed write.
Steps send(const QString& port, const QByteArray& data) {
    Steps steps;
    const auto output = portOutput(port);
    if (!output || !(steps.opened = output->open()))
        return steps;
    steps.written = output->write(data);
    steps.closed = output->close();
    return steps;
}

class PortOutput : public ::testing::Test {
protected:
    void SetUp() override {
        ports_.write("[ports]\nLPT1=" + QFile::encodeName(path("lp0")) + "\nLPT9=" +
                     QFile::encodeName(path("lp8")) + "\nLPT3=\n");
    }

    QString path(const QString& name) const { return ports_.pathFor(name); }

    PortsFile ports_;
};

TEST_F(PortOutput, FileIsCreatedOrEmptiedAndGetsTheBytesUnchanged) {
    const QString file = path("label.zpl");
    EXPECT_TRUE(send(file, "a much longer first label").closed);
    const Steps steps = send(file, "^XA\xC3\xA7^XZ\r\n");
    EXPECT_TRUE(steps.opened && steps.written && steps.closed);
    EXPECT_EQ(ports_.read(QStringLiteral("label.zpl")), QByteArray("^XA\xC3\xA7^XZ\r\n"));
}

TEST_F(PortOutput, LegacyNameWithoutItsDeviceFailsToOpenAndCreatesNothing) {
    for (const QString& port : {QStringLiteral("LPT9"), QStringLiteral("lpt9"), QStringLiteral("LPT3")}) {
        EXPECT_FALSE(send(port, "x").opened) << port.toStdString();
        EXPECT_FALSE(QFile::exists(port)) << port.toStdString();
    }
    EXPECT_FALSE(QFile::exists(path("lp8")));
}

TEST_F(PortOutput, DeviceReceivesTheBytes) {
    FifoReader device(path("lp0"));
    const Steps steps = send(QStringLiteral("lpt1"), "^XA^XZ\r\n");
    EXPECT_TRUE(steps.opened && steps.written && steps.closed);
    EXPECT_EQ(device.take(), QByteArray("^XA^XZ\r\n"));
}

TEST_F(PortOutput, DeviceThatGoesAwayFailsTheWriteOnly) {
    FifoReader device(path("lp0"), FifoReader::Mode::CloseAtOnce);
    // More than a pipe holds, so the write meets the closed reader.
    const Steps steps = send(QStringLiteral("LPT1"), QByteArray(1 << 20, 'x'));
    EXPECT_TRUE(steps.opened);
    EXPECT_FALSE(steps.written);
    EXPECT_TRUE(steps.closed);
}

TEST_F(PortOutput, NetworkPrinterGetsTheBytesOnOneConnection) {
    TcpListener printer;
    const QString port = QStringLiteral("tcp://127.0.0.1:%1").arg(printer.port());
    const Steps steps = send(port, "^XA\xC3\xA7^XZ\r\n");
    EXPECT_TRUE(steps.opened && steps.written && steps.closed);
    EXPECT_EQ(printer.waitForConnections(1), std::vector<QByteArray>{"^XA\xC3\xA7^XZ\r\n"});
}

TEST_F(PortOutput, NetworkPrinterThatRefusesFailsToOpen) {
    quint16 closedPort;
    {
        const TcpListener gone;
        closedPort = gone.port();
    }
    EXPECT_FALSE(send(QStringLiteral("tcp://127.0.0.1:%1").arg(closedPort), "x").opened);
}

TEST_F(PortOutput, NetworkPrinterBreakingOffFailsTheWriteOnly) {
    TcpListener printer(0, TcpListener::Mode::ResetOnData);
    // More than the socket buffers hold, so the write meets the reset.
    const Steps steps =
        send(QStringLiteral("tcp://127.0.0.1:%1").arg(printer.port()), QByteArray(32 << 20, 'x'));
    EXPECT_TRUE(steps.opened);
    EXPECT_FALSE(steps.written);
    EXPECT_TRUE(steps.closed);
}

// What reaches a network printer counts as delivered only when the printer took the whole
// label and ended the connection in order (or kept it open having acknowledged every byte).
TEST_F(PortOutput, NetworkLabelIsDeliveredOnlyWhenThePrinterTookItWhole) {
    const QByteArray label = "^XA^FO20,20^A0N,40,40^FDPre-etiqueta 000123^FS^XZ\r\n";
    const struct {
        TcpListener::Mode mode;
        bool delivered;
        const char* printer;
    } cases[] = {
        {TcpListener::Mode::Collect, true, "reads all and closes"},
        {TcpListener::Mode::KeepOpen, true, "reads all and keeps the connection"},
        {TcpListener::Mode::Crawl, true, "reads slowly"},
        {TcpListener::Mode::ResetOnData, false, "resets once bytes arrive"},
        {TcpListener::Mode::ResetAtOnce, false, "resets before reading"},
        {TcpListener::Mode::CutShort, false, "closes with the label half read"},
    };
    for (const auto& c : cases) {
        TcpListener printer(0, c.mode);
        const Steps steps = send(QStringLiteral("tcp://127.0.0.1:%1").arg(printer.port()), label);
        // A reset at once may already fail the connecting.
        EXPECT_EQ(steps.opened && steps.written && steps.closed, c.delivered) << c.printer;
    }
}

TEST_F(PortOutput, NetworkPrinterTakingBytesNowAndThenFailsAtTheWriteTimeLimit) {
    ports_.write("[tcp]\nwriteTimeout=1\n");
    TcpListener printer(0, TcpListener::Mode::Crawl);
    // Far more than the printer takes within the limit, though it never stops taking.
    const Steps steps = send(QStringLiteral("tcp://127.0.0.1:%1").arg(printer.port()), QByteArray(16 << 20, 'x'));
    EXPECT_TRUE(steps.opened);
    EXPECT_FALSE(steps.written);
}

TEST_F(PortOutput, MalformedNetworkAddressGivesNoOutput) {
    for (const char* port : {"tcp://127.0.0.1", "tcp://:9100", "tcp://127.0.0.1:9100/queue",
                             "tcp://127.0.0.1:70000", "tcp://127.0.0.1:9100?x=1"})
        EXPECT_EQ(portOutput(QString::fromLatin1(port)), nullptr) << port;
}

TEST(TextPrintOutput, NeedsTheApplicationObject) {
    EXPECT_EQ(platform::print::textPrintOutput(QStringLiteral("Office")), nullptr);
}

}  // namespace

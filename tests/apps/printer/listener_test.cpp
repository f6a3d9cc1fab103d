/*
 * Drives a PrinterListener through real loopback sockets, with the senders and the event loop
 * sharing the test's thread. Sender calls block that thread, so the listener has to read, answer
 * and close connections without its help. Labels reach the fixture's list only while events are
 * processed, which is why tests send first, then wait for labels, and only then look at them.
 * Tests that need a status answer or a close read it directly from the socket.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <arpa/inet.h>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "printerlimits.h"
#include "printerlistener.h"

using virtualprinter::PrinterListener;
using virtualprinter::ReceivedLabel;

namespace {

// Reported back by ~HS as the fourth field of its first string.
constexpr int kLengthDots = 1200;

// A blocking sender on 127.0.0.1 whose sends and reads fail after ten seconds (or as
// told) instead of hanging, so a printer that stops reading fails the test.
class Sender {
public:
    explicit Sender(quint16 port, time_t seconds = 10) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        const timeval limit{seconds, 0};
        ::setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed connection is only remembered here; send() then returns false, which the tests
        // assert.
        connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Sender() { ::close(socket_); }

    // Loops because a blocking send may take only part of the bytes, for instance when its timeout
    // runs out midway. True means that the system took them all, not that the printer has read
    // them.
    bool send(const QByteArray& bytes) {
        qsizetype sent = 0;
        while (connected_ && sent < bytes.size()) {
            // Without MSG_NOSIGNAL, writing to a connection the printer has closed would raise
            // SIGPIPE and end the whole test program.
            const ssize_t n = ::send(socket_, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += n;
        }
        return connected_;
    }
    // Ends this side and reads until the printer closes its side too.
    QByteArray finish() {
        ::shutdown(socket_, SHUT_WR);
        QByteArray reply;
        char buffer[4096];
        while (true) {
            const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                // Zero is an orderly close by the other side. A timeout or a reset gives a
                // negative result and does not count as closed.
                closedByPrinter_ = n == 0;
                return reply;
            }
            reply.append(buffer, n);
        }
    }
    // Reads until `size` bytes have come.
    QByteArray read(qsizetype size) {
        QByteArray reply;
        char buffer[4096];
        // May return fewer bytes when the connection closes or times out, and more when extra
        // bytes come in the same recv, so callers check the shape of the answer themselves.
        while (reply.size() < size) {
            const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            reply.append(buffer, n);
        }
        return reply;
    }
    bool closedByPrinter() const { return closedByPrinter_; }

private:
    int socket_;
    bool connected_ = false;
    bool closedByPrinter_ = false;
};

class Printer : public ::testing::Test {
protected:
    Printer() {
        QObject::connect(&listener, &PrinterListener::labelReceived,
                         [this](const ReceivedLabel& label) { received.push_back(label); });
    }

    // Stops as soon as enough labels are there but demands the exact count, so a surplus label
    // already received makes it fail. With a short time it also shows that nothing comes.
    bool waitForLabels(size_t count, qint64 milliseconds = 30000) {
        QElapsedTimer clock;
        clock.start();
        while (received.size() < count && clock.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return received.size() == count;
    }

    std::vector<QByteArray> formats() const {
        std::vector<QByteArray> out;
        for (const ReceivedLabel& label : received) out.push_back(label.zpl);
        return out;
    }

    PrinterListener listener{0, kLengthDots};
    std::vector<ReceivedLabel> received;
};

}  // namespace

// The first format is split over two sends and must come out joined, without the line ends between
// formats. Both closes are checked before any event is handled here.
TEST_F(Printer, TakesSendersOneAfterTheOtherAndClosesWhenEachCloses) {
    Sender first(listener.port());
    ASSERT_TRUE(first.send("^XA^FDUM"));
    ASSERT_TRUE(first.send("^FS^XZ\r\n^XA^FDDOIS^FS^XZ\r\n"));
    EXPECT_TRUE(first.finish().isEmpty());
    EXPECT_TRUE(first.closedByPrinter());
    Sender second(listener.port());
    ASSERT_TRUE(second.send("^XA^FDTRES^FS^XZ\r\n"));
    second.finish();
    EXPECT_TRUE(second.closedByPrinter());

    ASSERT_TRUE(waitForLabels(3));
    EXPECT_EQ(formats(), (std::vector<QByteArray>{"^XA^FDUM^FS^XZ", "^XA^FDDOIS^FS^XZ", "^XA^FDTRES^FS^XZ"}));
    for (const ReceivedLabel& label : received) EXPECT_TRUE(label.complete);
}

TEST_F(Printer, AnswersHostStatusWithThreeStringsAllClear) {
    Sender sender(listener.port());
    ASSERT_TRUE(sender.send("~HS"));
    // Three strings of 32, 32 and 6 characters, each framed by STX and ETX, CR LF.
    const QByteArray reply = sender.read(32 + 32 + 6 + 3 * 4);
    const QList<QByteArray> strings = reply.split('\n');
    // Each of the three strings ends in LF, so splitting there leaves an empty fourth piece.
    ASSERT_EQ(strings.size(), 4) << reply.toStdString();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(strings[i].startsWith('\x02') && strings[i].endsWith("\x03\r")) << i;
    }
    // mid(1) drops the STX. The last field still carries ETX and CR, so it is not compared.
    const QList<QByteArray> first = strings[0].mid(1).split(',');
    const QList<QByteArray> second = strings[1].mid(1).split(',');
    ASSERT_EQ(first.size(), 12);
    ASSERT_EQ(second.size(), 11);
    EXPECT_EQ(first[1], "0");   // paper out
    EXPECT_EQ(first[2], "0");   // paused
    EXPECT_EQ(first[3], "1200");
    EXPECT_EQ(second[2], "0");  // head open
    sender.finish();
}

// The panel's conditions: ~HS reports each one with the labels kept meanwhile, and the
// kept labels come out, in order, once the printer can print again.
TEST_F(Printer, ACleanPanelPrintsWhatAPausedOpenOrEmptyPrinterKept) {
    const struct {
        // A pointer to member lets one loop set each flag and find it again in the answer; string
        // and field count from zero.
        bool virtualprinter::PrinterStatus::*condition;
        int string;  // of the ~HS answer
        int field;
    } cases[] = {
        {&virtualprinter::PrinterStatus::paused, 0, 2},
        {&virtualprinter::PrinterStatus::paperOut, 0, 1},
        {&virtualprinter::PrinterStatus::headOpen, 1, 2},
    };
    for (const auto& c : cases) {
        // The listener and its list serve all three cases, so labels of the case before must go
        // first.
        received.clear();
        listener.setCondition(c.condition, true);
        Sender sender(listener.port());
        ASSERT_TRUE(sender.send("^XA^FDUM^FS^XZ\r\n^XA^FDDOIS^FS^XZ\r\n"));
        QElapsedTimer clock;
        clock.start();
        // The query is sent only once both formats are counted as waiting; asked earlier, it could
        // report 000 or 001 instead of 002.
        while (listener.status().labelsWaiting < 2 && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(sender.send("~HS"));
        const QList<QByteArray> strings = sender.read(32 + 32 + 6 + 3 * 4).split('\n');
        ASSERT_EQ(strings.size(), 4);
        const QList<QByteArray> first = strings[0].mid(1).split(',');
        const QList<QByteArray> fields = strings[c.string].mid(1).split(',');
        EXPECT_EQ(fields[c.field], "1");
        EXPECT_EQ(first[4], "002");  // formats waiting
        sender.finish();
        EXPECT_TRUE(received.empty());
        listener.setCondition(c.condition, false);
        ASSERT_TRUE(waitForLabels(2));
        EXPECT_EQ(formats(), (std::vector<QByteArray>{"^XA^FDUM^FS^XZ", "^XA^FDDOIS^FS^XZ"}));
        EXPECT_EQ(listener.status().labelsWaiting, 0);
    }
}

// Closing the connection is what turns the begun format into a label: its bytes are delivered as
// they came, with complete false.
TEST_F(Printer, KeepsAFormatItsSenderCutShortAsIncomplete) {
    Sender sender(listener.port());
    ASSERT_TRUE(sender.send("^XA^FDUM^FS^XZ^XA^FDMEIO"));
    sender.finish();
    ASSERT_TRUE(waitForLabels(2));
    EXPECT_EQ(formats(), (std::vector<QByteArray>{"^XA^FDUM^FS^XZ", "^XA^FDMEIO"}));
    EXPECT_TRUE(received[0].complete);
    EXPECT_FALSE(received[1].complete);
}

TEST_F(Printer, NeverHoldsUpASenderWhileItsWindowIsBusy) {
    // More than the sockets' buffers hold, sent while this thread handles no events.
    const QByteArray format = "^XA^FO10,10^A0N,30,30^FD" + QByteArray(770, 'X') + "^FS^XZ";
    // Each format is 24 + 770 + 6 = 800 bytes, so the batch is 8,000,000 bytes.
    constexpr int kFormats = 10000;
    Sender sender(listener.port());
    QByteArray batch;
    for (int i = 0; i < kFormats; ++i) batch += format;
    ASSERT_TRUE(sender.send(batch));
    sender.finish();
    EXPECT_TRUE(sender.closedByPrinter());
    ASSERT_TRUE(waitForLabels(kFormats));
    EXPECT_EQ(received.back().zpl, format);
}

// The stalled sender stays connected while the other one's label is awaited; its own begun format
// is delivered only after it leaves.
TEST_F(Printer, ASenderThatNeverEndsItsLabelHoldsUpNoOther) {
    Sender stalled(listener.port());
    ASSERT_TRUE(stalled.send("^XA^FO10,10^A0N,30,30^FD" + QByteArray(100000, 'X')));
    Sender other(listener.port());
    ASSERT_TRUE(other.send("^XA^FDOUTRO^FS^XZ"));
    ASSERT_TRUE(waitForLabels(1));
    EXPECT_EQ(received[0].zpl, "^XA^FDOUTRO^FS^XZ");
    other.finish();
    stalled.finish();
    ASSERT_TRUE(waitForLabels(2));
    EXPECT_FALSE(received[1].complete);
}

TEST_F(Printer, ServesAFixedNumberOfSendersAtOnceAndTheNextWhenOneLeaves) {
    std::vector<std::unique_ptr<Sender>> open;
    for (int i = 0; i < virtualprinter::kMaxConnections; ++i) {
        open.push_back(std::make_unique<Sender>(listener.port()));
        ASSERT_TRUE(open.back()->send("^XA^FDABERTO"));
    }
    Sender waiting(listener.port());
    ASSERT_TRUE(waiting.send("^XA^FDESPERA^FS^XZ"));
    // The extra sender can connect and write, since the system queues both, but nothing of it may
    // be handled while every place is taken.
    EXPECT_FALSE(waitForLabels(1, 500));
    open.front()->finish();
    // Two labels come: the begun format of the sender that left, then the one that waited for its
    // place.
    ASSERT_TRUE(waitForLabels(2));
    EXPECT_EQ(received[1].zpl, "^XA^FDESPERA^FS^XZ");
    waiting.finish();
}

TEST_F(Printer, StopsReadingWhileTooMuchWaitsToBeHandledAndGoesOnAfterwards) {
    // Far more than may wait, sent while this thread handles nothing: the printer stops
    // reading, so the sender cannot write it all.
    const QByteArray format = "^XA^FO10,10^A0N,30,30^FD" + QByteArray(1 << 20, 'X') + "^FS^XZ";
    const int formats = int(3 * virtualprinter::kMaxBytesWaiting / format.size());
    // Three seconds instead of ten, because this test means to run into the send timeout.
    Sender sender(listener.port(), 3);
    int sent = 0;
    while (sent < formats && sender.send(format)) ++sent;
    // sent leaves out the format whose write failed. The sender stays open to the end, so that cut
    // format is not delivered as an incomplete label and the exact count below holds.
    EXPECT_LT(sent, formats);
    // Once handled, what was read arrives, every format whole.
    ASSERT_TRUE(waitForLabels(size_t(sent)));
    for (const ReceivedLabel& label : received) EXPECT_EQ(label.zpl, format);
}

TEST(PrinterPort, ABusyPortIsReported) {
    PrinterListener first(0, kLengthDots);
    // first must still be alive here, as it is what keeps the port taken.
    EXPECT_THROW(PrinterListener(first.port(), kLengthDots), std::runtime_error);
}

TEST(PrinterPort, ClosesTheSendersStillConnectedWhenItStops) {
    auto listener = std::make_unique<PrinterListener>(0, kLengthDots);
    Sender sender(listener->port());
    ASSERT_TRUE(sender.send("^XA^FDMEIO~HS"));
    // The answer tells the printer holds the connection and has read the format begun.
    ASSERT_FALSE(sender.read(32 + 32 + 6 + 3 * 4).isEmpty());
    listener.reset();
    // Called after the listener is gone, so the zero-length read it looks for can come only from
    // the listener's shutdown.
    sender.finish();
    EXPECT_TRUE(sender.closedByPrinter());
}

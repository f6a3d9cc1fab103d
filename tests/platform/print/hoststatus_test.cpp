#include <gtest/gtest.h>

#include "platform/print/hoststatus.h"
#include "support/tcplistener.h"

using platform::print::askHostStatus;
using platform::print::HostStatus;
using platform::print::parseHostStatus;
using testsupport::TcpListener;

namespace {

using namespace std::chrono_literals;

// The answer with the flags and counts given, as the test printer sends it.
QByteArray reply(const char* paperOut, const char* paused, const char* formats, const char* headOpen,
                 const char* remaining) {
    return testsupport::hostStatusReply(*paperOut == '1', *paused == '1', *headOpen == '1', QByteArray(formats).toInt(),
                                        QByteArray(remaining).toInt());
}

std::string text(const std::optional<HostStatus>& s) {
    if (!s) return "unknown";
    return "paperOut=" + std::to_string(s->paperOut) + " paused=" + std::to_string(s->paused) +
           " headOpen=" + std::to_string(s->headOpen) + " waiting=" + std::to_string(s->formatsWaiting) +
           " remaining=" + std::to_string(s->labelsRemaining);
}

TEST(HostStatus, AnswersAreReadFieldByFieldAndBrokenOnesAreUnknown) {
    const struct {
        QByteArray answer;
        const char* expected;
    } cases[] = {
        {reply("0", "0", "000", "0", "00000000"), "paperOut=0 paused=0 headOpen=0 waiting=0 remaining=0"},
        {reply("1", "0", "000", "0", "00000000"), "paperOut=1 paused=0 headOpen=0 waiting=0 remaining=0"},
        {reply("0", "1", "007", "0", "00000002"), "paperOut=0 paused=1 headOpen=0 waiting=7 remaining=2"},
        {reply("0", "0", "000", "1", "00000000"), "paperOut=0 paused=0 headOpen=1 waiting=0 remaining=0"},
        {QByteArray(), "unknown"},
        {reply("0", "1", "000", "0", "0").left(40), "unknown"},
        {"\x02" "030,0,1\x03\x02" "001,0,0\x03", "unknown"},
        {"garbage without frames", "unknown"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(parseHostStatus(c.answer)), c.expected) << c.answer.toStdString();
}

TEST(HostStatus, NetworkPrinterIsAskedAndOneThatDoesNotAnswerIsUnknown) {
    const QByteArray paused = reply("0", "1", "000", "0", "00000000");
    const QByteArray silent;
    const struct {
        const char* printer;
        TcpListener::Mode mode;
        const QByteArray& answer;
        const char* expected;
    } cases[] = {
        {"answers paused", TcpListener::Mode::KeepOpen, paused, "paperOut=0 paused=1 headOpen=0 waiting=0 remaining=0"},
        {"never answers", TcpListener::Mode::KeepOpen, silent, "unknown"},
        {"never reads", TcpListener::Mode::NeverRead, paused, "unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printer);
        TcpListener printer(0, c.mode);
        printer.answerHostStatus(c.answer);
        const QString port = QStringLiteral("tcp://127.0.0.1:%1").arg(printer.port());
        EXPECT_EQ(text(askHostStatus(port, 500ms)), c.expected);
    }
    quint16 closed;
    {
        const TcpListener gone;
        closed = gone.port();
    }
    EXPECT_FALSE(askHostStatus(QStringLiteral("tcp://127.0.0.1:%1").arg(closed), 500ms));
    EXPECT_FALSE(askHostStatus(QStringLiteral("/tmp/label.prn"), 500ms));
}

}  // namespace

#include "platform/print/portoutput.h"
#include "support/cupsqueues.h"
#include "support/tcplistener.h"

#include <gtest/gtest.h>

using platform::print::textPrintOutput;
using testsupport::TcpListener;
namespace queues = testsupport::cups;

namespace {

TEST(TextPrintOutput, LinesBecomeAPrintJobOnThePrinter) {
    TcpListener printer(queues::kOffice.port);
    QByteArray lines;
    // Enough lines to fill more than one page.
    for (int number = 1; number <= 300; ++number)
        lines += "^FO50,50^FDLinha " + QByteArray::number(number) + " \xC3\xA7^FS\r\n";

    const auto output = textPrintOutput(QString::fromLatin1(queues::kOffice.name));
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(output->open());
    // A character split between two writes is still one character.
    EXPECT_TRUE(output->write(lines.left(lines.size() - 6)));
    EXPECT_TRUE(output->write(lines.right(6) + "last line without an end"));
    EXPECT_TRUE(output->close());

    const std::vector<QByteArray> jobs = printer.waitForConnections(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(jobs.front().startsWith("%PDF")) << jobs.front().left(16).toStdString();
    EXPECT_GE(jobs.front().count("/Type /Page\n"), 2);
}

TEST(TextPrintOutput, JobTheServerRefusesFailsToClose) {
    const auto output = textPrintOutput(QString::fromLatin1(queues::kRejecting.name));
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(output->open());
    EXPECT_TRUE(output->write("^XA^XZ\r\n"));
    EXPECT_FALSE(output->close());
}

TEST(TextPrintOutput, UnknownPrinterFailsToOpen) {
    for (const QString& printer : {QString(), QStringLiteral("Not_Installed")}) {
        const auto output = textPrintOutput(printer);
        ASSERT_NE(output, nullptr);
        EXPECT_FALSE(output->open()) << printer.toStdString();
        EXPECT_FALSE(output->write("x"));
    }
}

}  // namespace

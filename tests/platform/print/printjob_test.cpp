#include "platform/print/printjob.h"
#include "platform/print/rawdocument.h"
#include "support/cupsqueues.h"
#include "support/tcplistener.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

using namespace platform::print;
using testsupport::TcpListener;
namespace queues = testsupport::cups;

namespace {

const QString kOffice = QString::fromLatin1(queues::kOffice.name);
// IPP status codes the operator sees as the technical error code.
constexpr int kNotFound = 0x0406;
constexpr int kNotAcceptingJobs = 0x0506;

class PrintJob : public ::testing::Test {
protected:
    QString writeFile(const QByteArray& content) {
        const QString path = folder_.filePath(QStringLiteral("label.prn"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        return path;
    }

    QTemporaryDir folder_;
};

TEST_F(PrintJob, FileReachesThePrinterUnchanged) {
    TcpListener printer(queues::kOffice.port);
    const QByteArray content = "first line\r\nsecond \xC3\xA7\r\nthird\n";

    EXPECT_EQ(printFile(kOffice, writeFile(content), QStringLiteral("label.prn")), std::nullopt);
    EXPECT_EQ(printer.waitForConnections(1), std::vector<QByteArray>{content});
}

TEST_F(PrintJob, UnknownPrinterFailsOnOpening) {
    for (const QString& printer : {QString(), QStringLiteral("Not_Installed")}) {
        const auto failure = printFile(printer, writeFile("x"), QStringLiteral("x"));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->step, JobStep::OpenPrinter);
        EXPECT_EQ(failure->errorCode, kNotFound);
    }
}

TEST_F(PrintJob, PrinterRefusingJobsFailsOnCreating) {
    const auto failure =
        printFile(QString::fromLatin1(queues::kRejecting.name), writeFile("x"), QStringLiteral("x"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->step, JobStep::CreateJob);
    EXPECT_EQ(failure->errorCode, kNotAcceptingJobs);
}

TEST_F(PrintJob, MissingFileFailsOnTransferAndLeavesNoJob) {
    TcpListener printer(queues::kOffice.port);
    const auto failure = printFile(kOffice, folder_.filePath(QStringLiteral("missing.prn")), QStringLiteral("x"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->step, JobStep::Transfer);
    EXPECT_EQ(failure->errorCode, ENOENT);

    // The abandoned job was cancelled: the next job is the first to reach the printer.
    ASSERT_TRUE(printRaw(kOffice, "next", QStringLiteral("next")));
    EXPECT_EQ(printer.waitForConnections(1), std::vector<QByteArray>{"next"});
}

}  // namespace

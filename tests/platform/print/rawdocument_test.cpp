#include "platform/print/rawdocument.h"
#include "support/cupsqueues.h"
#include "support/tcplistener.h"

#include <gtest/gtest.h>

using platform::print::printRaw;
using testsupport::TcpListener;
namespace queues = testsupport::cups;

namespace {

const QString kTitle = QStringLiteral("Spooler Document Name");

TEST(RawDocument, ReachesThePrinterUntouched) {
    TcpListener printer(queues::kOffice.port);
    QByteArray everyByte;
    for (int value = 0; value < 256; ++value)
        everyByte.append(static_cast<char>(value));
    const QByteArray document = "^XA\xC3\xA7\r\n" + everyByte;

    EXPECT_TRUE(printRaw(QString::fromLatin1(queues::kOffice.name), document, kTitle));
    EXPECT_EQ(printer.waitForConnections(1), std::vector<QByteArray>{document});
}

TEST(RawDocument, NotHandedOverIsReported) {
    for (const QString& printer : {QString(), QStringLiteral("Not_Installed"),
                                  QString::fromLatin1(queues::kRejecting.name)})
        EXPECT_FALSE(printRaw(printer, "^XA^XZ", kTitle)) << printer.toStdString();
}

}  // namespace

#include "platform/print/printers.h"
#include "support/cupsqueues.h"
#include "support/qstringprinter.h"

#include <gtest/gtest.h>
#include <thread>

using namespace platform::print;
namespace queues = testsupport::cups;

namespace {

QString nameOf(const queues::Queue& queue) { return QString::fromLatin1(queue.name); }

TEST(Printers, SelectionStartsAtTheDefaultAndLastsForEveryThread) {
    EXPECT_EQ(selectedPrinter(), nameOf(queues::kOffice));

    std::thread worker([] { selectPrinter(nameOf(queues::kSecondGeneric)); });
    worker.join();
    EXPECT_EQ(selectedPrinter(), nameOf(queues::kSecondGeneric));

    selectPrinter(QStringLiteral("Not_Installed"));
    EXPECT_EQ(selectedPrinter(), QStringLiteral("Not_Installed"));
}

TEST(Printers, InstalledPrintersAreTheServersQueuesInItsOrder) {
    EXPECT_EQ(installedPrinters(), QStringList({nameOf(queues::kOffice), nameOf(queues::kRejecting),
                                                nameOf(queues::kFirstGeneric), nameOf(queues::kSecondGeneric)}));
}

}  // namespace

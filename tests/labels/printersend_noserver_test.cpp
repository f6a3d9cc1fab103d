/*
 * Checks that without any printer the GENERIC and TSPRN ports raise a message, and the spooler
 * call returns false, so a label is not dropped silently.
 */
#include "platform/print/printers.h"
#include "sendfailure.h"

#include <gtest/gtest.h>

namespace {

TEST(PortOutputWithoutPrintServer, ThereIsNoPrinter) {
    EXPECT_TRUE(platform::print::installedPrinters().isEmpty());
    EXPECT_TRUE(platform::print::selectedPrinter().isEmpty());
}

TEST(PortOutputWithoutPrintServer, GenericRaisesInsteadOfLosingTheLabel) {
    // Both spellings take the same path, and the message repeats the port as the caller wrote it.
    for (const QString& port : {QStringLiteral("GENERIC"), QStringLiteral("Generic")})
        EXPECT_EQ(sendFailure(QStringLiteral("^XA^XZ"), port),
                  QStringLiteral("Problemas ao abrir conexão com a porta ") + port +
                      QStringLiteral(" da impressora !"));
    EXPECT_FALSE(EnviaDadosSpooler(QStringLiteral("Generic"), QStringLiteral("^XA^XZ")));
}

TEST(PortOutputWithoutPrintServer, PrintTextChannelFailsToOpen) {
    EXPECT_EQ(sendFailure(QStringLiteral("^XA^XZ"), QStringLiteral("TSPRN")),
              QStringLiteral("Problemas ao abrir a porta TSPRN da impressora !"));
}

}  // namespace

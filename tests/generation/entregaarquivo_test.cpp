/*
 * Delivers small print files to device files, TCP listeners and print queues and compares the
 * bytes that arrive. Each test writes its file with printFile and calls one of the worker's two
 * delivery methods directly. EnviarArquivoPorta joins the lines and answers true on failure;
 * EnviarArquivoSpool passes the file on unchanged and answers 0 on success. Operator messages are
 * collected in messages, and the office queue is the selected printer at the start.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "generation/geraetiquetatesteira.h"
#include "platform/core/text.h"
#include "platform/print/printers.h"
#include "platform/ui/modal.h"
#include "support/cupsqueues.h"
#include "support/portsfile.h"
#include "support/tcplistener.h"

using testsupport::PortsFile;
using testsupport::TcpListener;
namespace queues = testsupport::cups;

namespace {

using platform::CR;

// A worker's delivery steps on their own, with the operator's messages collected.
class EntregaArquivo : public ::testing::Test {
protected:
    void SetUp() override {
        // LPT9 leads to a device file that none of the tests creates, which is what makes opening
        // that port fail.
        ports.write("[ports]\nLPT9=" + QFile::encodeName(ports.pathFor("lp8")) + "\n");
        platform::ui::setModalAnswerer([this](const platform::ui::ModalRequest& r) -> std::optional<int> {
            messages << r.text;
            return 1;
        });
        platform::print::selectPrinter(QString::fromLatin1(queues::kOffice.name));
    }
    void TearDown() override { platform::ui::setModalAnswerer(nullptr); }

    // Writes the bytes as they are, without text translation, and the file is closed when the
    // function returns, so the worker reads it complete. A second call overwrites the first file.
    QString printFile(const QByteArray& content) {
        const QString path = ports.pathFor(QStringLiteral("etiqueta_1"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }

    PortsFile ports;
    TGeraEtiquetaTesteira worker{TEtiqueta{}, false};
    QStringList messages;
};

// The line ends between the lines are dropped and a single one closes the output; the byte E7
// passes through unchanged.
TEST_F(EntregaArquivo, AFileOfLinesReachesADeviceAsOneLine) {
    const QString file = printFile("^XA\r\n^FDA\xe7o^FS\r\n^XZ\r\n");
    EXPECT_FALSE(worker.EnviarArquivoPorta(file, ports.pathFor(QStringLiteral("saida.prn"))));
    EXPECT_EQ(ports.read(QStringLiteral("saida.prn")), QByteArray("^XA^FDA\xe7o^FS^XZ\r\n"));
    EXPECT_TRUE(messages.isEmpty());
}

// An empty file counts as delivered, while a file that does not exist is a failure, though one
// without a message.
TEST_F(EntregaArquivo, NothingToSendOpensNothing) {
    EXPECT_FALSE(worker.EnviarArquivoPorta(printFile({}), QStringLiteral("vazio.prn")));
    EXPECT_EQ(ports.read(QStringLiteral("vazio.prn")), QByteArray("<missing>"));
    EXPECT_TRUE(worker.EnviarArquivoPorta(ports.pathFor(QStringLiteral("nao_existe")), QStringLiteral("vazio.prn")));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(EntregaArquivo, PrnInCapitalsIsThePrintTextChannelOtherwiseThePort) {
    TcpListener office(queues::kOffice.port);
    EXPECT_FALSE(worker.EnviarArquivoPorta(printFile("linha 1\r\nlinha 2\r\n"), QStringLiteral("PRN")));
    EXPECT_FALSE(office.waitForConnections(1).at(0).isEmpty());
    // In lower case it is the port of that name, as device names are.
    QFile device(ports.pathFor(QStringLiteral("lp0")));
    // The device file has to exist before the port is opened, so it is created empty here.
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    device.close();
    ports.write("[ports]\nPRN=" + QFile::encodeName(device.fileName()) + "\n");
    EXPECT_FALSE(worker.EnviarArquivoPorta(printFile("linha 1\r\n"), QStringLiteral("prn")));
    EXPECT_EQ(ports.read(QStringLiteral("lp0")), QByteArray("linha 1\r\n"));
    // Still the one connection from the first delivery: the lower-case name did not go to the
    // queue.
    EXPECT_EQ(office.connectionCount(), 1u);
}

TEST_F(EntregaArquivo, GenericGoesRawToTheFirstMatchingQueue) {
    TcpListener first(queues::kFirstGeneric.port);
    EXPECT_FALSE(worker.EnviarArquivoPorta(printFile("^XA\r\n^XZ\r\n"), QStringLiteral("generic")));
    // Unlike a port, the queue gets the joined text without a closing line end.
    EXPECT_EQ(first.waitForConnections(1).at(0), QByteArray("^XA^XZ"));
    // The delivery has also changed the selected printer, which SetUp had set to the office queue.
    EXPECT_EQ(platform::print::selectedPrinter(), QString::fromLatin1(queues::kFirstGeneric.name));
}

TEST_F(EntregaArquivo, APortThatCannotBeOpenedIsReported) {
    EXPECT_TRUE(worker.EnviarArquivoPorta(printFile("^XA^XZ"), QStringLiteral("LPT9")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Problemas ao abrir a porta LPT9 da impressora !")});
    EXPECT_EQ(ports.read(QStringLiteral("LPT9")), QByteArray("<missing>"));
}

TEST_F(EntregaArquivo, AFileThatCannotBeReadOrWrittenIsReported) {
    // /dev/full can be opened, but writing to it fails as if the disk were full, so this reaches
    // the write error and not the open error.
    ports.write("[ports]\nLPT2=/dev/full\n");
    const QString file = printFile("^XA^XZ\r\n");
    EXPECT_TRUE(worker.EnviarArquivoPorta(file, QStringLiteral("LPT2")));
    // The process's own memory opens but cannot be read from its start.
    EXPECT_TRUE(worker.EnviarArquivoPorta(QStringLiteral("/proc/self/mem"), QStringLiteral("saida.prn")));
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Problemas ao enviar dados para a impressora !"),
                                     QStringLiteral("Problemas ao ler o arquivo de impressão \"/proc/self/mem\"!")}));
    // The print file is read before the output is opened, so a failed read leaves no empty output
    // behind.
    EXPECT_EQ(ports.read(QStringLiteral("saida.prn")), QByteArray("<missing>"));
}

TEST_F(EntregaArquivo, AFileThatCannotBeOpenedIsReported) {
    // A folder exists but does not open as a print file.
    const QString folder = ports.pathFor(QStringLiteral("pasta"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(worker.EnviarArquivoPorta(folder, QStringLiteral("saida.prn")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Problemas ao acessar o arquivo de impressão \"") + folder +
                                    QStringLiteral("\"!")});
}

// Print files are Windows-1252; the port gets the text in the same code page, line ends
// dropped. (A current layout's label goes out as UTF-8 instead: the euro as E2 82 AC.)
TEST_F(EntregaArquivo, APrintFileInTheWorkstationCodePageReachesThePrinterInIt) {
    TcpListener printer;
    // The letter a is written as \x61 because a plain "a" after \x93 would be read as another hex
    // digit of that escape.
    const QByteArray file("^FD\x80 \x93\x61\xE7\x94 \x96^FS\r\n");
    EXPECT_FALSE(worker.EnviarArquivoPorta(printFile(file), QStringLiteral("tcp://127.0.0.1:%1").arg(printer.port())));
    EXPECT_EQ(printer.waitForConnections(1), std::vector<QByteArray>{"^FD\x80 \x93\x61\xE7\x94 \x96^FS\r\n"});
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(EntregaArquivo, TheQueueGetsTheFileUnchanged) {
    TcpListener office(queues::kOffice.port);
    // An empty queue name means the selected printer, here the office queue.
    EXPECT_EQ(worker.EnviarArquivoSpool(printFile("^XA\r\n^XZ\r\n"), QString()), 0);
    EXPECT_EQ(office.waitForConnections(1).at(0), QByteArray("^XA\r\n^XZ\r\n"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(EntregaArquivo, QueueFailuresAreShownWithTheServersCode) {
    EXPECT_NE(worker.EnviarArquivoSpool(printFile("x"), QStringLiteral("Impressora_Inexistente")), 0);
    EXPECT_NE(worker.EnviarArquivoSpool(ports.pathFor(QStringLiteral("nao_existe")), QString::fromLatin1(queues::kOffice.name)), 0);
    EXPECT_NE(worker.EnviarArquivoSpool(printFile("x"), QString::fromLatin1(queues::kRejecting.name)), 0);
    // One message per failure, in the order of the calls; the test stops here if one is absent,
    // since the lines below index the list.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0], QStringLiteral("Impressora Padrão não localizada !") + CR +
                               QStringLiteral("Caso não exista impressora Padrão Instale uma ou use impressão diretamente para "
                                              "porta da Impressora selecionando por exemplo a porta \"LPT1\"!"));
    // Only the beginning is compared, because an error code that depends on the server follows it.
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Problemas ao transferir dados da impressão para fila de Impressão!") + CR +
                                       CR + QStringLiteral("Código Técnico do Erro => ")));
    EXPECT_TRUE(messages[2].startsWith(QStringLiteral("Problemas ao adicionar a impressão na fila de Impressão!")));
}

}  // namespace

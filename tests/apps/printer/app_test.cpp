// prelabel-printer as the demo and headless machines run it: the address on its first
// output line, every label written to the folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "barcodereader.h"

namespace {

// A file that cannot be opened reads as empty, so a label that was not written shows up as a
// failed comparison.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(PrinterApp, NamesItsPortAndWritesEachLabelIntoTheFolder) {
    QTemporaryDir dir;
    QProcess printer;
    // Port 0 leaves the choice of a free port to the system, so the test cannot know it beforehand
    // and has to read it from the program's first line.
    printer.start(QStringLiteral(PRINTER_APP), {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--dpi"),
                                                 QStringLiteral("300"), QStringLiteral("--out"), dir.path()});
    ASSERT_TRUE(printer.waitForStarted());
    ASSERT_TRUE(printer.waitForReadyRead(30000));
    const QString address = QString::fromUtf8(printer.readLine()).trimmed();
    ASSERT_TRUE(address.startsWith(QStringLiteral("tcp://127.0.0.1:"))) << address.toStdString();

    const QByteArray zpl =
        "^XA^PW600^LL300^FO20,20^A0N,40,40^FDCAIXA^FS^XGR:LOGO.GRF,1,1^FS^BY2^FO20,100^BCN,80^FD00012345007^FS^PQ3^XZ";
    QTcpSocket sender;
    sender.connectToHost(QStringLiteral("127.0.0.1"), address.section(QLatin1Char(':'), -1).toUShort());
    ASSERT_TRUE(sender.waitForConnected(30000));
    // The line end sent after ^XZ belongs to no label: the stored file is compared below with the
    // format alone.
    sender.write(zpl + "\r\n");
    ASSERT_TRUE(sender.waitForBytesWritten(30000));
    sender.disconnectFromHost();

    // The report may arrive in pieces, so they are joined up to the line end. The loop gives up
    // when 30 seconds pass with nothing new, and the checks below then fail on what was read.
    QByteArray line;
    while (!line.endsWith('\n') && printer.waitForReadyRead(30000)) line += printer.readLine();
    EXPECT_TRUE(line.startsWith("0001  ")) << line.toStdString();
    // At 300 dpi a millimetre is 12 dots, so ^PW600 and ^LL300 make 50 × 25 mm; the 3 copies come
    // from ^PQ3.
    EXPECT_TRUE(line.contains("50 × 25 mm  3 copies  [not drawn: ^XG R:LOGO.GRF (no such graphic is stored)]"))
        << line.toStdString();
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("0001.zpl"))), zpl);
    const QString path = dir.filePath(QStringLiteral("0001.png"));
    const QImage png(path);
    EXPECT_EQ(png.size(), QSize(600, 300));
    EXPECT_EQ(png.depth(), 1);
    EXPECT_EQ(png.text(QStringLiteral("Copies")), QStringLiteral("3"));
    EXPECT_EQ(png.text(QStringLiteral("Notes")), QStringLiteral("not drawn: ^XG R:LOGO.GRF (no such graphic is stored)"));
    // One bit of grey a dot, no palette, at 12 dots a millimetre: what every reader takes as it is.
    const QByteArray header = readFile(path).left(33);
    // The 33 bytes are the PNG signature (8) and the whole IHDR chunk (25). Its data starts at
    // byte 16 with width and height, four bytes each, which puts the depth at 24 and the colour
    // type at 25.
    EXPECT_EQ(header.at(24), 1);  // bit depth
    EXPECT_EQ(header.at(25), 0);  // colour type: grey
    EXPECT_EQ(png.dotsPerMeterX(), 12000);
    EXPECT_EQ(qGray(png.pixel(599, 299)), 255);
    EXPECT_EQ(testsupport::readBarcodeFile(path), QStringList{QStringLiteral("00012345007")});

    // terminate() only asks the program to end; the wait keeps it from outliving the test.
    printer.terminate();
    EXPECT_TRUE(printer.waitForFinished(30000));
}

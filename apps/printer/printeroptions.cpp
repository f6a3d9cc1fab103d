/*
 * Turns the command line into PrinterOptions, or ends the process. Syntax is checked first, then
 * help, then stray arguments, and last the values one by one. Whatever is wrong goes through fail,
 * which does not return, so the code after each check can rely on a good value.
 */
#include "printeroptions.h"

#include <QCommandLineParser>
#include <cstdio>
#include <cstdlib>

#include "labeldrawing.h"

namespace {

[[noreturn]] void fail(const QString& message) {
    // Errors go to standard error, as standard output is where the address to print to is
    // announced.
    std::fprintf(stderr, "prelabel-printer: %s\n", qPrintable(message));
    std::exit(2);
}

}  // namespace

PrinterOptions readPrinterOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A virtual label printer: takes raw ZPL on a TCP port of 127.0.0.1, as a port-9100 label printer does,\n"
        "and draws every label it receives. Its first line on standard output is the address to print to\n"
        "(tcp://127.0.0.1:PORT)."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port to listen on; 0 takes any free port."),
                                  QStringLiteral("port"), QStringLiteral("9100"));
    const QCommandLineOption dpi(QStringLiteral("dpi"), QStringLiteral("Print resolution: 203, 300 or 600."),
                                 QStringLiteral("dpi"), QStringLiteral("203"));
    const QCommandLineOption out(QStringLiteral("out"),
                                 QStringLiteral("Write each label as NNNN.png and NNNN.zpl into the folder, without a window."),
                                 QStringLiteral("folder"));
    const QCommandLineOption status(
        QStringLiteral("status"),
        QStringLiteral("Start paused, out of paper or with the head open (paused, paper-out, head-open; repeat for\n"
                       "more): ~HS reports it and labels are kept until the window's panel clears it."),
        QStringLiteral("condition"));
    parser.addOptions({port, dpi, out, status});
    // parse only reports errors, where process would print and exit by itself; so help has to be
    // handled here as well.
    if (!parser.parse(arguments)) fail(parser.errorText());
    // Help comes before the checks below, so it is printed even beside a bad port number.
    if (parser.isSet(help)) {
        std::printf("%s", qPrintable(parser.helpText()));
        std::exit(0);
    }
    if (!parser.positionalArguments().isEmpty()) fail(QStringLiteral("unexpected argument ") + parser.positionalArguments().first());

    PrinterOptions options;
    bool ok = false;
    const uint portNumber = parser.value(port).toUInt(&ok);
    // The range is checked before the cast to 16 bits: 65536 would wrap to 0 and quietly mean any
    // free port.
    if (!ok || portNumber > 65535) fail(QStringLiteral("--port takes a number from 0 to 65535"));
    options.port = quint16(portNumber);
    options.dpi = parser.value(dpi).toInt(&ok);
    if (!ok || !virtualprinter::isPrinterResolution(options.dpi)) fail(QStringLiteral("--dpi takes 203, 300 or 600"));
    options.outDir = parser.value(out);
    for (const QString& name : parser.values(status)) {
        const auto condition = virtualprinter::printerCondition(name);
        if (!condition) fail(QStringLiteral("--status takes paused, paper-out or head-open"));
        // The flag is a pointer to member, so "paper-out" sets paperOut. Conditions add up, and
        // repeating one changes nothing.
        options.status.*(condition->flag) = true;
    }
    return options;
}

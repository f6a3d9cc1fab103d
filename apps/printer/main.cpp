// prelabel-printer: a virtual label printer for the desk, the demo and the tests.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <memory>

#include "labeldrawing.h"
#include "labelfolder.h"
#include "platform/core/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/guard.h"
#include "printerlistener.h"
#include "printeroptions.h"
#include "printerwindow.h"

using namespace virtualprinter;

namespace {

// The listener gets this length in dots for its answers to status queries: 1200 at 8 dots per mm.
constexpr int kDefaultLengthMm = 150;

// Tells where to print: the first line on standard output.
void announce(quint16 port) {
    // Flushed at once because standard output to a pipe is buffered, and a program waiting for the
    // port would otherwise see nothing.
    std::printf("tcp://127.0.0.1:%u\n", unsigned(port));
    std::fflush(stdout);
}

void setConditions(PrinterListener& listener, const PrinterStatus& status) {
    // Conditions are set one by one, so the listener passes through mixed states. No label is
    // delivered before the event loop runs, so none is released in between.
    for (const PrinterCondition& condition : kPrinterConditions) listener.setCondition(condition.flag, status.*(condition.flag));
}

int runHeadless(int argc, char** argv, const PrinterOptions& options) {
    // Writing files needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is constructed, so the variable must be set
    // before.
    QGuiApplication application(argc, argv);
    LabelFolder folder(options.outDir, options.dpi);
    PrinterListener listener(options.port, kDefaultLengthMm * dotsPerMm(options.dpi));
    setConditions(listener, options.status);
    // The listener's thread already accepts senders here, but labels reach this thread through its
    // event loop, so none is missed before the connection is made.
    QObject::connect(&listener, &PrinterListener::labelReceived, &application, [&](const ReceivedLabel& label) {
        try {
            std::printf("%s\n", qPrintable(folder.write(label)));
            std::fflush(stdout);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "prelabel-printer: %s\n", error.what());
            // An exception must not pass through Qt's event loop, so it is reported here and the
            // loop is told to end; exec() then returns 1, which becomes the exit code.
            QCoreApplication::exit(1);
        }
    });
    announce(listener.port());
    return QGuiApplication::exec();
}

int runWindow(int argc, char** argv, const PrinterOptions& options) {
    QApplication application(argc, argv);
    PrinterListener listener(options.port, kDefaultLengthMm * dotsPerMm(options.dpi));
    setConditions(listener, options.status);
    PrinterWindow window(listener.port(), options.dpi);
    window.showPanel(listener);
    // An error that reaches this hook is shown and the window stays open, whereas the headless run
    // stops at the first label it cannot write.
    platform::ui::setExceptionHook([&window](QObject*, const std::exception& error) {
        QMessageBox::warning(&window, QStringLiteral("Virtual label printer"), platform::messageOf(error));
    });
    platform::ui::connectGuarded(&listener, &PrinterListener::labelReceived, &window,
                                 [&window](const ReceivedLabel& label) { window.addLabel(label); });
    window.show();
    announce(listener.port());
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const PrinterOptions options = readPrinterOptions(arguments);
    try {
        // An output folder selects the headless run. Either way a port that cannot be opened
        // throws from the listener's constructor and ends below with exit code 1.
        return options.outDir.isEmpty() ? runWindow(argc, argv, options) : runHeadless(argc, argv, options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "prelabel-printer: %s\n", error.what());
        return 1;
    }
}

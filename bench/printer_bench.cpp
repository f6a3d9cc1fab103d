// The virtual printer: labels drawn per second (the demo's product pre-label, a 4 × 6 inch
// parcel label with a Data Matrix and a ^GF logo), the time and peak memory of the
// inputs that once stalled it or blew up its memory, and the peak memory of the printer
// program itself while hostile senders write to it.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <fstream>
#include <string>
#include <thread>

#include "hostdb/demoplant.h"
#include "apps/printer/hostilelabels.h"
#include "hostdb/hostdb.h"
#include "labeldrawing.h"
#include "labelfolder.h"
#include "labelprinter.h"
#include "labelstream.h"
#include "platform/db/connection.h"

using namespace virtualprinter;
using namespace hostile;

namespace {

// Peak resident memory of a process in MB (VmHWM), and its reset (Linux: 5 to clear_refs).
double peakMegabytes(const std::string& pid = "self") {
    std::ifstream status("/proc/" + pid + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

QByteArray productLabel() {
    const auto db = hostdb::openMemory(true);
    QString program = db->execute(QStringLiteral("select layout_etiqueta from korva_ven.layout_exp where id_layout_exp = :id"),
                                  {{QStringLiteral("id"), platform::db::ftFloat, hostdb::demo::kLayoutProduct}})
                          .rows.at(0)
                          .at(0)
                          .toText();
    program.replace(QRegularExpression(QStringLiteral("<<UNICODE [A-Z_]+>>")), QStringLiteral("PICAÑA BOVINA REFRIGERADA"));
    program.replace(QStringLiteral("<<NUMERO_CAIXA>>"), QStringLiteral("00012345007"));
    program.replace(QRegularExpression(QStringLiteral("<<[A-Z_]+>>")), QStringLiteral("PICANHA 12,345"));
    return program.toUtf8();
}

QByteArray parcelLabel() {
    QFile file(QStringLiteral(PARCEL_LABEL));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " PARCEL_LABEL);
    return file.readAll();
}

void drawRepeatedly(benchmark::State& state, const QByteArray& label) {
    LabelPrinter printer(203);
    for (auto _ : state) {
        const LabelDrawing drawing = printer.draw(printer.take({QDateTime(), label, true, 0}));
        benchmark::DoNotOptimize(drawing.image.constBits());
    }
    state.counters["labels/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void DrawProductLabel(benchmark::State& state) { drawRepeatedly(state, productLabel()); }
BENCHMARK(DrawProductLabel)->Unit(benchmark::kMillisecond);

// Target: 200 labels/s.
void DrawParcelLabel(benchmark::State& state) { drawRepeatedly(state, parcelLabel()); }
BENCHMARK(DrawParcelLabel)->Unit(benchmark::kMillisecond);

// As --out does it: drawn, written as PNG and ZPL.
void WriteParcelLabel(benchmark::State& state) {
    const QByteArray label = parcelLabel();
    QTemporaryDir dir;
    LabelFolder folder(dir.path(), 203);
    for (auto _ : state) benchmark::DoNotOptimize(folder.write({QDateTime(), label, true, 0}));
    state.counters["labels/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(WriteParcelLabel)->Unit(benchmark::kMillisecond);

// The hostile inputs, each sent through the stream into the printer and drawn: time a
// label, and the peak memory it took.
struct Hostile {
    const char* name;
    QByteArray (*make)();
    int dpi = 203;
};
const Hostile kHostile[] = {
    {"wide ^FB, 15 KB", [] { return "^XA^FO0,0^FB30000,1,0,J^A0N,20,20^FD" + words(1500) + "^FS^XZ"; }},
    {"wide ^FB, 60 KB", [] { return "^XA^FO0,0^FB30000,1,0,J^A0N,20,20^FD" + words(6000) + "^FS^XZ"; }},
    {"20,000 different ^CI", [] {
         QByteArray sets = "^XA";
         for (int i = 100; i < 20100; ++i) sets += "^CI" + QByteArray::number(i);
         return sets + "^XZ";
     }},
    {"50 MB label", [] { return "^XA^FO10,10^A0N,30,30^FD" + QByteArray(50 * 1024 * 1024, 'X') + "^FS^XZ"; }},
    {"never-ending label, 100 MB", [] { return "^XA^FO10,10^A0N,30,30^FD" + QByteArray(100 * 1024 * 1024, 'X'); }},
    {"8 MB of random bytes", [] { return randomBytes(8 * 1024 * 1024 - 16); }},
    {"7 MB of words in one field", [] { return "^XA^FO10,10^A0N,30,30^FD" + words(800000) + "^FS^XZ"; }},
    {"7 MB of words in a field block", [] { return "^XA^FO10,10^FB700,5^A0N,30,30^FD" + words(800000) + "^FS^XZ"; }},
    {"100,000 label-sized boxes", [] {
         return "^XA" + repeated("^FO0,0^GB800,1200,800^FS", 100000) + "^XZ";
     }},
    {"largest label, 600 dpi 104 × 1354 mm, filled", [] {
         return QByteArray("^XA^PW9999^LL99999^FO0,0^GB2496,32000,2496^FS^FO0,0^FR^A0N,3000,3000^FDPICANHA^FS"
                           "^FO100,100^BXN,60,200^FDDATA MATRIX^FS^XZ");
     }, 600},
};

void HostileInput(benchmark::State& state) {
    const Hostile& h = kHostile[state.range(0)];
    const QByteArray sent = h.make();
    state.SetLabel(h.name);
    resetPeak();
    LabelPrinter printer(h.dpi);
    for (auto _ : state) {
        LabelStream stream;
        LabelStream::Arrived arrived = stream.feed(sent);
        if (const auto rest = stream.unfinished()) arrived.jobs.push_back(*rest);
        for (const StreamJob& job : arrived.jobs) {
            const LabelDrawing drawing = printer.draw(printer.take({QDateTime(), job.bytes, true, job.refusedSize}));
            benchmark::DoNotOptimize(drawing.image.constBits());
        }
    }
    state.counters["peak MB"] = peakMegabytes();
}
BENCHMARK(HostileInput)->DenseRange(0, int(std::size(kHostile)) - 1)->Unit(benchmark::kMillisecond)->Iterations(1);

// prelabel-printer itself, with or without its window, while senders write at once: a
// 50 MB label, eight senders each leaving a nearly full buffer open, a never-ending
// label, random bytes, 7 MB of words in a field block, and the largest label at 600 dpi
// twenty times. Its peak memory, target < 300 MB.
void PrinterProgramUnderHostileSenders(benchmark::State& state) {
    const bool window = state.range(0) == 1;
    state.SetLabel(window ? "window (offscreen)" : "--out folder");
    for (auto _ : state) {
        QTemporaryDir dir;
        QProcess printer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        printer.setProcessEnvironment(environment);
        QStringList arguments{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--dpi"), QStringLiteral("600")};
        if (!window) arguments << QStringLiteral("--out") << dir.path();
        printer.start(QStringLiteral(PRINTER_APP), arguments);
        if (!printer.waitForStarted() || !printer.waitForReadyRead(30000)) {
            state.SkipWithError("the printer did not start");
            return;
        }
        const quint16 port = QString::fromUtf8(printer.readLine()).trimmed().section(QLatin1Char(':'), -1).toUShort();
        const auto send = [port](const QByteArray& bytes, bool close) {
            QTcpSocket socket;
            socket.connectToHost(QStringLiteral("127.0.0.1"), port);
            if (!socket.waitForConnected(30000)) return;
            for (qsizetype at = 0; at < bytes.size(); at += 1 << 20) {
                socket.write(bytes.mid(at, 1 << 20));
                while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(60000)) {
                }
            }
            // A sender that leaves its label open stays a while before it goes.
            if (!close) QThread::sleep(3);
            socket.disconnectFromHost();
            if (socket.state() != QAbstractSocket::UnconnectedState) socket.waitForDisconnected(60000);
        };
        QElapsedTimer clock;
        clock.start();
        std::vector<std::thread> senders;
        senders.emplace_back(send, "^XA^FO10,10^A0N,30,30^FD" + QByteArray(50 * 1024 * 1024, 'X') + "^FS^XZ", true);
        for (int i = 0; i < 8; ++i) senders.emplace_back(send, "^XA^FD" + QByteArray(8 * 1024 * 1024 - 100, 'Y'), false);
        senders.emplace_back(send, "^XA^FD" + QByteArray(100 * 1024 * 1024, 'Z'), true);
        senders.emplace_back(send, randomBytes(8 * 1024 * 1024), true);
        senders.emplace_back(send, "^XA^FO10,10^FB700,5^A0N,30,30^FD" + words(800000) + "^FS^XZ", true);
        for (int i = 0; i < 20; ++i) {
            senders.emplace_back(send, "^XA^PW9999^LL99999^FO0,0^GB2496,32000,2496^FS^FO0,0^FR^A0N,3000,3000^FDPICANHA^FS^XZ", true);
        }
        for (std::thread& t : senders) t.join();
        // Let it draw what it took.
        QThread::sleep(window ? 10 : 20);
        state.counters["peak MB"] = peakMegabytes(std::to_string(printer.processId()));
        state.counters["seconds"] = double(clock.elapsed()) / 1000;
        printer.kill();
        printer.waitForFinished();
    }
}
BENCHMARK(PrinterProgramUnderHostileSenders)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

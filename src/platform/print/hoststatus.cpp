#include "platform/print/hoststatus.h"

#include <QList>

#include "platform/print/portoutput.h"
#include "platform/print/tcpoutput.h"

namespace platform::print {

namespace {

constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';
// The first two strings hold every flag asked for.
constexpr int kStrings = 2;

QList<QByteArray> framedStrings(const QByteArray& reply) {
    QList<QByteArray> strings;
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = reply.indexOf(kStx, from);
        const qsizetype end = start < 0 ? -1 : reply.indexOf(kEtx, start);
        if (end < 0) return strings;
        strings << reply.mid(start + 1, end - start - 1);
        from = end + 1;
    }
}

bool flag(const QByteArray& field) { return field.trimmed() == "1"; }

}  // namespace

std::optional<HostStatus> parseHostStatus(const QByteArray& reply) {
    const QList<QByteArray> strings = framedStrings(reply);
    if (strings.size() < kStrings) return std::nullopt;
    const QList<QByteArray> first = strings[0].split(',');
    const QList<QByteArray> second = strings[1].split(',');
    if (first.size() < 5 || second.size() < 9) return std::nullopt;
    HostStatus status;
    status.paperOut = flag(first[1]);
    status.paused = flag(first[2]);
    status.formatsWaiting = first[4].trimmed().toInt();
    status.headOpen = flag(second[2]);
    status.labelsRemaining = second[8].trimmed().toInt();
    return status;
}

std::optional<HostStatus> askHostStatus(const QString& port, std::chrono::milliseconds limit) {
    const std::unique_ptr<TcpOutput> printer = networkPrinter(port, limit);
    if (!printer || !printer->open() || !printer->write(QByteArrayLiteral("~HS"))) return std::nullopt;
    const QByteArray reply =
        printer->answer([](const QByteArray& got) { return framedStrings(got).size() >= kStrings; }, limit);
    return parseHostStatus(reply);
}

}  // namespace platform::print

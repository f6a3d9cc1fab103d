#include "support/tcplistener.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

// A status query is no label: it is kept out of what the printer received.
bool isStatusQuery(const QByteArray& bytes) { return bytes == "~HS"; }

}  // namespace

QByteArray hostStatusReply(bool paperOut, bool paused, bool headOpen, int formatsWaiting, int labelsRemaining) {
    const auto flag = [](bool on) { return QByteArray(on ? "1" : "0"); };
    return "\x02" "030," + flag(paperOut) + "," + flag(paused) + ",1218," +
           QByteArray::number(formatsWaiting).rightJustified(3, '0') + ",0,0,0,000,0,0,0\x03\r\n" +
           "\x02" "001,0," + flag(headOpen) + ",0,1,2,6,0," + QByteArray::number(labelsRemaining).rightJustified(8, '0') +
           ",1,000\x03\r\n" + "\x02" "1234,0\x03\r\n";
}

TcpListener::TcpListener(quint16 port, Mode mode) : mode_(mode) {
    listening_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(listening_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening_, 16) != 0 ||
        ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(listening_);
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    port_ = ntohs(address.sin_port);
    wakeUp_ = ::eventfd(0, EFD_CLOEXEC);
    thread_ = std::thread([this] { run(); });
}

TcpListener::~TcpListener() {
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeUp_, &one, sizeof one);
    thread_.join();
    for (const Connection& connection : connections_) {
        if (!connection.ended)
            ::close(connection.socket);
    }
    for (const int socket : keptOpen_)
        ::close(socket);
    ::close(wakeUp_);
    ::close(listening_);
}

void TcpListener::run() {
    for (;;) {
        std::vector<pollfd> watched{{wakeUp_, POLLIN, 0}, {-1, POLLIN, 0}};
        std::vector<size_t> open;
        {
            const std::lock_guard lock(mutex_);
            // A printer that refuses further connections no longer listens.
            if (labelConnections() < acceptLimit_)
                watched[1].fd = listening_;
            for (size_t i = 0; i < connections_.size(); ++i) {
                if (!connections_[i].ended && !connections_[i].stalled && mode_ != Mode::NeverRead) {
                    watched.push_back({connections_[i].socket, POLLIN, 0});
                    open.push_back(i);
                }
            }
        }
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents != 0)
            return;
        if (watched[1].revents != 0)
            acceptOne();
        for (size_t i = 0; i < open.size(); ++i) {
            if (watched[i + 2].revents != 0) {
                const std::lock_guard lock(mutex_);
                readFrom(connections_[open[i]]);
            }
        }
        changed_.notify_all();
    }
}

namespace {

void resetAndClose(int socket) {
    const linger reset{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(socket);
}

}  // namespace

void TcpListener::acceptOne() {
    const int socket = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0)
        return;
    const std::lock_guard lock(mutex_);
    if (mode_ == Mode::ResetAtOnce) {
        resetAndClose(socket);
        connections_.push_back({socket, {}, true});
    } else {
        connections_.push_back({socket, {}, false});
    }
    if (labelConnections() >= acceptLimit_)
        ::shutdown(listening_, SHUT_RDWR);
}

void TcpListener::refuseAfter(size_t count) {
    const std::lock_guard lock(mutex_);
    acceptLimit_ = count;
}

void TcpListener::stallAfter(size_t count) {
    const std::lock_guard lock(mutex_);
    stallAfter_ = count;
}

void TcpListener::answerHostStatus(const QByteArray& reply) {
    const std::lock_guard lock(mutex_);
    statusReply_ = reply;
}

void TcpListener::readFrom(Connection& connection) {
    char buffer[64 * 1024];
    const size_t before = std::count_if(connections_.data(), &connection,
                                        [](const Connection& c) { return !isStatusQuery(c.bytes); });
    const bool stalling = before >= stallAfter_;
    const size_t wanted =
        mode_ == Mode::CutShort || stalling ? size_t(kCutShortBytes - connection.bytes.size()) : sizeof buffer;
    if (mode_ == Mode::Crawl)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const ssize_t got = ::read(connection.socket, buffer, wanted);
    if (got > 0)
        connection.bytes.append(buffer, got);
    if (!connection.answered && !statusReply_.isEmpty() && connection.bytes.contains("~HS")) {
        connection.answered = true;
        [[maybe_unused]] const auto sent = ::write(connection.socket, statusReply_.constData(), statusReply_.size());
    }
    if (got > 0 && stalling && connection.bytes.size() >= kCutShortBytes) {
        connection.stalled = true;
        return;
    }
    if (got > 0 && (mode_ == Mode::Collect || mode_ == Mode::KeepOpen || mode_ == Mode::Crawl))
        return;
    if (got > 0 && mode_ == Mode::CutShort && connection.bytes.size() < kCutShortBytes)
        return;
    if (mode_ == Mode::CutShort) {
        // Closing with bytes unread makes the system reset the connection.
        ::close(connection.socket);
        connection.ended = true;
        return;
    }
    if (got == 0 && mode_ == Mode::KeepOpen) {
        keptOpen_.push_back(connection.socket);
        connection.ended = true;
        return;
    }
    if (got > 0)
        resetAndClose(connection.socket);
    else
        ::close(connection.socket);
    connection.ended = true;
}

std::vector<QByteArray> TcpListener::waitForConnections(size_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    const auto endedCount = [this] {
        size_t ended = 0;
        for (const Connection& connection : connections_)
            ended += connection.ended && !isStatusQuery(connection.bytes) ? 1 : 0;
        return ended;
    };
    changed_.wait_for(lock, limit, [&] { return endedCount() >= count; });
    std::vector<QByteArray> result;
    for (const Connection& connection : connections_) {
        if (connection.ended && !isStatusQuery(connection.bytes))
            result.push_back(connection.bytes);
    }
    return result;
}

QByteArray TcpListener::waitForBytes(qsizetype size, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [&] { return totalBytes() >= size; });
    QByteArray all;
    for (const Connection& connection : connections_) {
        if (!isStatusQuery(connection.bytes))
            all += connection.bytes;
    }
    return all;
}

size_t TcpListener::connectionCount() const {
    const std::lock_guard lock(mutex_);
    return labelConnections();
}

size_t TcpListener::labelConnections() const {
    return std::count_if(connections_.begin(), connections_.end(),
                         [](const Connection& connection) { return !isStatusQuery(connection.bytes); });
}

size_t TcpListener::statusQueries() const {
    const std::lock_guard lock(mutex_);
    return std::count_if(connections_.begin(), connections_.end(),
                         [](const Connection& connection) { return isStatusQuery(connection.bytes); });
}

qsizetype TcpListener::totalBytes() const {
    qsizetype total = 0;
    for (const Connection& connection : connections_)
        total += isStatusQuery(connection.bytes) ? 0 : connection.bytes.size();
    return total;
}

}  // namespace testsupport

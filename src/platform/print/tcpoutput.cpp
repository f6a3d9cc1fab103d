#include "platform/print/tcpoutput.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <netdb.h>
#include <poll.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <utility>

namespace platform::print {

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// How long a printer that keeps its side open is given before its acknowledgements are
// looked at; waiting for it must not cost the whole connect time-out per label.
constexpr milliseconds kSettle{300};

// Leaves the socket non-blocking: writing is bounded by a deadline of its own.
UniqueFd connectWithin(const addrinfo& address, milliseconds limit) {
    UniqueFd socket(::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                             address.ai_protocol));
    if (!socket.valid())
        return {};
    if (::connect(socket.get(), address.ai_addr, address.ai_addrlen) != 0) {
        if (errno != EINPROGRESS || pollFor(socket.get(), POLLOUT, limit) <= 0)
            return {};
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return {};
    }
    return socket;
}

// Bytes written that the printer has not acknowledged yet.
int unacknowledged(int socket) {
    int count = 0;
    return ::ioctl(socket, SIOCOUTQ, &count) == 0 ? count : -1;
}

// After the last byte: the label is delivered when the printer closes its side in order,
// or, for a printer that keeps the connection open, once it has acknowledged every byte.
// A reset (the printer broke off, or closed with part of the label unread) is no delivery,
// nor are bytes still unacknowledged when the write time limit ends.
bool confirmDelivery(int socket, milliseconds settle, milliseconds limit) {
    if (::shutdown(socket, SHUT_WR) != 0)
        return false;
    const auto start = Clock::now();
    const auto deadline = start + limit;
    auto patience = start + std::min(settle, limit);
    char discard[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<milliseconds>(patience - Clock::now());
        const int ready = pollFor(socket, POLLIN, std::max(left, milliseconds::zero()));
        if (ready < 0)
            return false;
        if (ready > 0) {
            const ssize_t got = readSome(socket, discard, sizeof discard);
            if (got <= 0)
                return got == 0;
            continue;  // the printer's answers are not asked for
        }
        if (unacknowledged(socket) == 0)
            return true;
        if (Clock::now() >= deadline)
            return false;
        patience = std::min(Clock::now() + settle, deadline);
    }
}

}  // namespace

TcpOutput::TcpOutput(QString host, quint16 port, milliseconds connectTimeout, milliseconds writeTimeout)
    : host_(std::move(host)), port_(port), connectTimeout_(connectTimeout), writeTimeout_(writeTimeout) {}

bool TcpOutput::open() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host_.toUtf8().constData(), QByteArray::number(port_).constData(), &hints, &found) != 0)
        return false;
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, ::freeaddrinfo);
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        UniqueFd socket = connectWithin(*address, connectTimeout_);
        if (socket.valid()) {
            socket_ = std::move(socket);
            return true;
        }
    }
    return false;
}

bool TcpOutput::write(const QByteArray& data) {
    written_ = socket_.valid() && writeAllWithin(socket_.get(), data, writeTimeout_);
    return written_;
}

QByteArray TcpOutput::answer(const std::function<bool(const QByteArray&)>& whole, milliseconds limit) {
    QByteArray got;
    const auto deadline = Clock::now() + limit;
    char buffer[1024];
    while (socket_.valid() && !whole(got)) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left <= milliseconds::zero() || pollFor(socket_.get(), POLLIN, left) <= 0)
            break;
        const ssize_t read = readSome(socket_.get(), buffer, sizeof buffer);
        if (read <= 0)
            break;
        got.append(buffer, read);
    }
    return got;
}

bool TcpOutput::close() {
    // After a failed write the label is lost already; closing only ends the connection.
    const bool delivered = !written_ || confirmDelivery(socket_.get(), std::min(kSettle, connectTimeout_), writeTimeout_);
    written_ = false;
    return socket_.close() && delivered;
}

}  // namespace platform::print

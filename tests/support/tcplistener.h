#pragma once

#include <QByteArray>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

// A ZPL printer's answer to ~HS with the flags and counts given.
QByteArray hostStatusReply(bool paperOut, bool paused, bool headOpen, int formatsWaiting = 0, int labelsRemaining = 0);

// A printer on 127.0.0.1: accepts connections on its own thread and keeps the bytes each
// one sent. A connection ends when the peer closes it.
class TcpListener {
public:
    enum class Mode {
        Collect,         // read every connection to its end
        ResetOnData,     // drop each connection once bytes arrive, as a printer breaking off
        KeepOpen,        // read each connection to its end, then never close this side
        NeverRead,       // accept connections and never read from them, as a stalled printer
        ResetAtOnce,     // reset each connection as soon as it is accepted, before reading
        CutShort,        // read the first few bytes of each connection, then close it unread
        Crawl,           // read a little at a time with pauses, as a slow printer
    };
    // Bytes a CutShort printer reads before closing.
    static constexpr qsizetype kCutShortBytes = 8;

    // Port 0 picks a free port. Throws std::runtime_error when the port cannot be bound.
    explicit TcpListener(quint16 port = 0, Mode mode = Mode::Collect);
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    quint16 port() const { return port_; }

    // Waits until `count` connections have ended or `limit` has passed; returns the bytes of
    // the ended connections in the order they were accepted.
    std::vector<QByteArray> waitForConnections(size_t count,
                                               std::chrono::milliseconds limit = std::chrono::seconds(30));
    // Waits until `size` bytes have arrived over all connections or `limit` has passed;
    // returns everything received, connection after connection.
    QByteArray waitForBytes(qsizetype size, std::chrono::milliseconds limit = std::chrono::seconds(30));
    // Connections accepted so far, ended or not, status queries (~HS alone) left out:
    // like the bytes and connections above, they count labels only.
    size_t connectionCount() const;
    // Status queries received so far.
    size_t statusQueries() const;
    // After `count` accepted connections (status queries left out) the printer refuses
    // further ones.
    void refuseAfter(size_t count);
    // After `count` label connections read whole, the printer reads the first few bytes of
    // the next ones and then stops reading them, never closing: a label cut off mid-way.
    void stallAfter(size_t count);
    // A connection that sends the host status query (~HS) gets `reply` back, as a printer
    // answering it; empty: the query goes unanswered, as with a printer that ignores it.
    void answerHostStatus(const QByteArray& reply);

private:
    struct Connection {
        int socket;
        QByteArray bytes;
        bool ended = false;
        bool answered = false;
        bool stalled = false;
    };

    void run();
    void acceptOne();
    void readFrom(Connection& connection);
    qsizetype totalBytes() const;
    size_t labelConnections() const;

    Mode mode_;
    int listening_ = -1;
    size_t acceptLimit_ = SIZE_MAX;
    size_t stallAfter_ = SIZE_MAX;
    QByteArray statusReply_;
    int wakeUp_ = -1;
    quint16 port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Connection> connections_;
    std::vector<int> keptOpen_;
    std::thread thread_;
};

}  // namespace testsupport

#include "printerlistener.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <stdexcept>

#include "hoststatus.h"
#include "labelstream.h"
#include "printerlimits.h"

namespace virtualprinter {

namespace internal {

// What a socket buffers before the port reads it; a full buffer holds the sender back.
constexpr qint64 kSocketBuffer = 256 * 1024;

// Lives on the listener's thread.
class Connections : public QObject {
    Q_OBJECT
public:
    Connections(int labelLengthDots, std::atomic<qint64>& waiting, const PrinterListener& printer)
        : labelLengthDots_(labelLengthDots), waiting_(waiting), printer_(printer) {
        connect(&server_, &QTcpServer::newConnection, this, &Connections::accept);
    }
    // A socket still connected says `disconnected` as the server deletes it, when the
    // streams are gone already: no socket may call back once this stops.
    ~Connections() override {
        for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>()) socket->disconnect(this);
    }

    quint16 listen(quint16 port) {
        return server_.listen(QHostAddress::LocalHost, port) ? server_.serverPort() : 0;
    }
    QString error() const { return server_.errorString(); }

    // Reads again what waited while too much was waiting to be handled.
    void resume() {
        for (const auto& [socket, stream] : streams_) read(socket);
    }

signals:
    void received(const virtualprinter::ReceivedLabel& label);

private:
    void accept() {
        while (streams_.size() < size_t(kMaxConnections)) {
            QTcpSocket* socket = server_.nextPendingConnection();
            if (!socket) break;
            socket->setReadBufferSize(kSocketBuffer);
            streams_[socket];
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] { finish(socket); });
            // A sender that waited for its turn may have written, or left, already.
            if (socket->state() != QAbstractSocket::ConnectedState) {
                QMetaObject::invokeMethod(this, [this, socket] { finish(socket); }, Qt::QueuedConnection);
            } else if (socket->bytesAvailable() > 0) {
                QMetaObject::invokeMethod(this, [this, socket] { read(socket); }, Qt::QueuedConnection);
            }
        }
        if (streams_.size() >= size_t(kMaxConnections)) server_.pauseAccepting();
    }

    void read(QTcpSocket* socket) {
        const auto stream = streams_.find(socket);
        if (stream == streams_.end() || waiting_ > kMaxBytesWaiting) return;
        const LabelStream::Arrived arrived = stream->second.feed(socket->readAll());
        for (const StreamJob& job : arrived.jobs) emitJob(job, true);
        for (int i = 0; i < arrived.statusQueries; ++i) socket->write(hostStatusReply(labelLengthDots_, printer_.status()));
    }

    void finish(QTcpSocket* socket) {
        const auto stream = streams_.find(socket);
        if (stream == streams_.end()) return;
        // What the socket still buffers is read whatever waits: the sender is gone.
        const LabelStream::Arrived arrived = stream->second.feed(socket->readAll());
        for (const StreamJob& job : arrived.jobs) emitJob(job, true);
        if (const auto rest = stream->second.unfinished()) emitJob(*rest, false);
        streams_.erase(stream);
        socket->deleteLater();
        server_.resumeAccepting();
        accept();
    }

    void emitJob(const StreamJob& job, bool complete) {
        waiting_ += job.bytes.size();
        emit received({QDateTime::currentDateTime(), job.bytes, complete, job.refusedSize});
    }

    QTcpServer server_{this};  // a child, so it moves to the thread with this object
    int labelLengthDots_;
    std::atomic<qint64>& waiting_;
    const PrinterListener& printer_;
    std::map<QTcpSocket*, LabelStream> streams_;
};

}  // namespace internal

PrinterListener::PrinterListener(quint16 port, int labelLengthDots, QObject* parent)
    : QObject(parent), connections_(new internal::Connections(labelLengthDots, waiting_, *this)) {
    qRegisterMetaType<ReceivedLabel>();
    connections_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, connections_, &QObject::deleteLater);
    connect(connections_, &internal::Connections::received, this, &PrinterListener::deliver);
    thread_.start();
    QString error;
    QMetaObject::invokeMethod(
        connections_,
        [&] {
            port_ = connections_->listen(port);
            if (!port_) error = connections_->error();
        },
        Qt::BlockingQueuedConnection);
    if (!port_) {
        thread_.quit();
        thread_.wait();
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + error.toStdString());
    }
}

PrinterListener::~PrinterListener() {
    thread_.quit();
    thread_.wait();
}

PrinterStatus PrinterListener::status() const {
    const std::lock_guard lock(statusMutex_);
    return status_;
}

void PrinterListener::setCondition(bool PrinterStatus::*condition, bool on) {
    std::vector<ReceivedLabel> released;
    {
        const std::lock_guard lock(statusMutex_);
        status_.*condition = on;
        if (status_.canPrint()) {
            released.swap(kept_);
            status_.labelsWaiting = 0;
        }
    }
    for (const ReceivedLabel& label : released) {
        emit labelReceived(label);
        handled(label);
    }
}

void PrinterListener::deliver(const ReceivedLabel& label) {
    {
        // A kept label stays counted as waiting: a printer holding too much stops reading,
        // as a full buffer does.
        const std::lock_guard lock(statusMutex_);
        if (!status_.canPrint()) {
            kept_.push_back(label);
            status_.labelsWaiting = int(kept_.size());
            return;
        }
    }
    emit labelReceived(label);
    handled(label);
}

void PrinterListener::handled(const ReceivedLabel& label) {
    const qint64 before = waiting_.fetch_sub(label.zpl.size());
    if (before > kMaxBytesWaiting && before - label.zpl.size() <= kMaxBytesWaiting) {
        QMetaObject::invokeMethod(connections_, &internal::Connections::resume, Qt::QueuedConnection);
    }
}

}  // namespace virtualprinter

#include "printerlistener.moc"

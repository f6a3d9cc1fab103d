#include "printerlistener.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <stdexcept>

#include "hoststatus.h"
#include "labelstream.h"

namespace virtualprinter {

namespace internal {

// Lives on the listener's thread.
class Connections : public QObject {
    Q_OBJECT
public:
    explicit Connections(int labelLengthDots) : labelLengthDots_(labelLengthDots) {
        connect(&server_, &QTcpServer::newConnection, this, &Connections::accept);
    }

    quint16 listen(quint16 port) {
        return server_.listen(QHostAddress::LocalHost, port) ? server_.serverPort() : 0;
    }
    QString error() const { return server_.errorString(); }

signals:
    void received(const virtualprinter::ReceivedLabel& label);

private:
    void accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            streams_[socket];
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] { finish(socket); });
        }
    }

    void read(QTcpSocket* socket) {
        const LabelStream::Arrived arrived = streams_[socket].feed(socket->readAll());
        for (const QByteArray& format : arrived.formats) emit received({QDateTime::currentDateTime(), format, true});
        for (int i = 0; i < arrived.statusQueries; ++i) socket->write(hostStatusReply(labelLengthDots_));
    }

    void finish(QTcpSocket* socket) {
        read(socket);
        const QByteArray rest = streams_[socket].unfinished();
        if (!rest.isEmpty()) emit received({QDateTime::currentDateTime(), rest, false});
        streams_.erase(socket);
        socket->deleteLater();
    }

    QTcpServer server_{this};  // a child, so it moves to the thread with this object
    int labelLengthDots_;
    std::map<QTcpSocket*, LabelStream> streams_;
};

}  // namespace internal

PrinterListener::PrinterListener(quint16 port, int labelLengthDots, QObject* parent)
    : QObject(parent), connections_(new internal::Connections(labelLengthDots)) {
    qRegisterMetaType<ReceivedLabel>();
    connections_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, connections_, &QObject::deleteLater);
    connect(connections_, &internal::Connections::received, this, &PrinterListener::labelReceived);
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

}  // namespace virtualprinter

#include "printerlistener.moc"

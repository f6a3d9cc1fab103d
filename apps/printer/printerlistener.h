#pragma once

#include <QObject>
#include <QThread>

#include "receivedlabel.h"

namespace virtualprinter {

namespace internal {
class Connections;
}

// A raw label printer port on 127.0.0.1. It serves its senders on a thread of its own so
// that drawing never holds one up: it reads what arrives at once, answers ~HS, and closes
// a connection when its sender does. Connections are taken one after another, any number.
class PrinterListener : public QObject {
    Q_OBJECT
public:
    // Port 0 takes any free port. `labelLengthDots` is the length ~HS reports.
    // Throws std::runtime_error when the port cannot be bound.
    PrinterListener(quint16 port, int labelLengthDots, QObject* parent = nullptr);
    ~PrinterListener() override;

    quint16 port() const { return port_; }

signals:
    // Each format in arrival order, on the thread that made the listener.
    void labelReceived(const virtualprinter::ReceivedLabel& label);

private:
    QThread thread_;
    internal::Connections* connections_;
    quint16 port_ = 0;
};

}  // namespace virtualprinter

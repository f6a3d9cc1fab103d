#pragma once

#include <QObject>
#include <QThread>
#include <atomic>
#include <mutex>
#include <vector>

#include "printerstatus.h"

#include "receivedlabel.h"

namespace virtualprinter {

namespace internal {
class Connections;
}

// A raw label printer port on 127.0.0.1. It serves its senders on a thread of its own so
// that drawing never holds one up: it reads what arrives at once, answers ~HS, and closes
// a connection when its sender does. It serves kMaxConnections senders at a time (the
// next wait to be taken), and stops reading while kMaxBytesWaiting of jobs wait to be
// handled, so that what it holds stays bounded whatever is sent.
class PrinterListener : public QObject {
    Q_OBJECT
public:
    // Port 0 takes any free port. `labelLengthDots` is the length ~HS reports.
    // Throws std::runtime_error when the port cannot be bound.
    PrinterListener(quint16 port, int labelLengthDots, QObject* parent = nullptr);
    ~PrinterListener() override;

    quint16 port() const { return port_; }

    // The panel: ~HS answers with it. While the printer cannot print, the labels it
    // receives are kept (and counted as waiting); they come out once it can again.
    PrinterStatus status() const;
    void setCondition(bool PrinterStatus::*condition, bool on);

signals:
    // Each job (a format, or a download sent outside one) in arrival order, on the thread
    // that made the listener. A job counts as handled when the connected slots return.
    void labelReceived(const virtualprinter::ReceivedLabel& label);

private:
    void deliver(const virtualprinter::ReceivedLabel& label);
    void handled(const virtualprinter::ReceivedLabel& label);

    QThread thread_;
    internal::Connections* connections_;
    std::atomic<qint64> waiting_{0};
    quint16 port_ = 0;
    mutable std::mutex statusMutex_;
    PrinterStatus status_;
    std::vector<ReceivedLabel> kept_;
};

}  // namespace virtualprinter

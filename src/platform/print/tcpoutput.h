#pragma once

#include "platform/print/fd.h"
#include "platform/print/output.h"

#include <QString>
#include <chrono>
#include <functional>

namespace platform::print {

// A raw network printer (port 9100 style): connect, stream the bytes, close.
class TcpOutput final : public Output {
public:
    // connectTimeout bounds connecting; writeTimeout bounds writing a label and, after it,
    // waiting for the printer to take the last bytes. close() is true only when the label
    // was delivered whole: the printer closed in order or acknowledged every byte; a reset
    // or an unread remainder is a failure.
    TcpOutput(QString host, quint16 port, std::chrono::milliseconds connectTimeout,
              std::chrono::milliseconds writeTimeout);
    bool open() override;
    bool write(const QByteArray& data) override;
    bool close() override;
    // After a write: what the printer answers, read until `whole` says it is complete or
    // `limit` has passed (then what came so far).
    QByteArray answer(const std::function<bool(const QByteArray&)>& whole, std::chrono::milliseconds limit);

private:
    QString host_;
    quint16 port_;
    std::chrono::milliseconds connectTimeout_;
    std::chrono::milliseconds writeTimeout_;
    UniqueFd socket_;
    bool written_ = false;
};

}  // namespace platform::print

#include "platform/core/exceptions.h"

#include <utility>

namespace platform {

Exception::Exception(QString message)
    : message_(std::move(message)), utf8_(message_.toStdString()) {}

Exception::~Exception() = default;

SilentAbort::SilentAbort() : Exception(QStringLiteral("Operation aborted")) {}

void abortSilently() { throw SilentAbort(); }

QString messageOf(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->message();
    return QString::fromUtf8(error.what());
}

}  // namespace platform

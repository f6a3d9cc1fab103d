#include "platform/core/exceptions.h"

#include <utility>

namespace platform {

Exception::Exception(QString message)
    : message_(std::move(message)), utf8_(message_.toStdString()) {}

Exception::~Exception() = default;

SilentAbort::SilentAbort() : Exception(QStringLiteral("Operation aborted")) {}

void abortSilently() { throw SilentAbort(); }

}  // namespace platform

#pragma once

#include <QString>
#include <exception>
#include <string>

namespace platform {

// Every error of the module carries the text the operator or the log sees.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    ~Exception() override;  // anchors the type's identity in this library
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// The silent abort: ends the current action without any message.
class SilentAbort : public Exception {
public:
    SilentAbort();
};

// A value that cannot take the type asked of it.
class ConversionError : public Exception {
public:
    using Exception::Exception;
};

[[noreturn]] void abortSilently();

// The text of any exception: the module's own message, or the standard what().
QString messageOf(const std::exception& error);

}  // namespace platform

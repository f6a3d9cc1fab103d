#include "platform/print/fileoutput.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <utility>

namespace platform::print {

FileOutput::FileOutput(QString path, Kind kind) : path_(std::move(path)), kind_(kind) {}

bool FileOutput::open() {
    const int flags = O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC | (kind_ == Kind::File ? O_CREAT : 0);
    const QByteArray path = QFile::encodeName(path_);
    int fd;
    do {
        fd = ::open(path.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    fd_ = UniqueFd(fd);
    return fd_.valid();
}

bool FileOutput::write(const QByteArray& data) { return fd_.valid() && writeAll(fd_.get(), data); }

bool FileOutput::close() { return fd_.close(); }

}  // namespace platform::print

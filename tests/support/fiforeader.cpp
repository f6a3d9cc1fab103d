#include "support/fiforeader.h"

#include <QFile>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

FifoReader::FifoReader(const QString& path, Mode mode) : path_(QFile::encodeName(path)) {
    if (::mkfifo(path_.constData(), 0600) != 0)
        throw std::runtime_error("cannot make FIFO " + path_.toStdString());
    thread_ = std::thread([this, mode] {
        const int fd = ::open(path_.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        char buffer[64 * 1024];
        ssize_t got;
        while (mode == Mode::ReadAll && (got = ::read(fd, buffer, sizeof buffer)) > 0)
            bytes_.append(buffer, got);
        ::close(fd);
    });
}

FifoReader::~FifoReader() {
    if (thread_.joinable()) {
        // Opening for writing releases a reader still waiting for a writer.
        const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        thread_.join();
        if (fd >= 0)
            ::close(fd);
    }
    ::unlink(path_.constData());
}

QByteArray FifoReader::take() {
    if (thread_.joinable())
        thread_.join();
    return bytes_;
}

}  // namespace testsupport

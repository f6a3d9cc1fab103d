#pragma once

#include <QByteArray>
#include <QString>
#include <thread>

namespace testsupport {

// A FIFO standing in for a device: created at `path`, read to its end on a thread.
class FifoReader {
public:
    enum class Mode {
        ReadAll,          // keep everything the writer sends
        CloseAtOnce,      // open, then go away without reading, as an unplugged device
    };

    // Throws std::runtime_error when the FIFO cannot be made.
    explicit FifoReader(const QString& path, Mode mode = Mode::ReadAll);
    ~FifoReader();
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    // Waits until the writer has closed its end; returns what it wrote.
    QByteArray take();

private:
    QByteArray path_;
    QByteArray bytes_;
    std::thread thread_;
};

}  // namespace testsupport

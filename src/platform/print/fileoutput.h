#pragma once

#include "platform/print/fd.h"
#include "platform/print/output.h"

#include <QString>
#include <chrono>

namespace platform::print {

// A file or a device opened for writing. Nothing waits longer than the time limit: a
// device that takes no data (a printer out of paper, a line without carrier, a FIFO
// nobody reads) fails instead of stalling the caller for good.
class FileOutput final : public Output {
public:
    // A device must exist already (opening never creates it); a file is created or emptied.
    enum class Kind { File, Device };

    // timeLimit bounds opening and each stall while writing.
    FileOutput(QString path, Kind kind, std::chrono::milliseconds timeLimit);
    bool open() override;
    bool write(const QByteArray& data) override;
    bool close() override;

private:
    QString path_;
    Kind kind_;
    std::chrono::milliseconds timeLimit_;
    UniqueFd fd_;
};

}  // namespace platform::print

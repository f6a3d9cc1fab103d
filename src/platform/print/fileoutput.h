#pragma once

#include "platform/print/fd.h"
#include "platform/print/output.h"

#include <QString>

namespace platform::print {

// A file or a device opened for writing.
class FileOutput final : public Output {
public:
    // A device must exist already (opening never creates it); a file is created or emptied.
    enum class Kind { File, Device };

    FileOutput(QString path, Kind kind);
    bool open() override;
    bool write(const QByteArray& data) override;
    bool close() override;

private:
    QString path_;
    Kind kind_;
    UniqueFd fd_;
};

}  // namespace platform::print

#pragma once

#include <QByteArray>

namespace platform::print {

// A place printer commands go to: a device, a file, a network printer or a print job.
// Each step reports its own failure so the caller can tell them apart; destroying an
// open output closes it.
class Output {
public:
    virtual ~Output() = default;
    virtual bool open() = 0;
    virtual bool write(const QByteArray& data) = 0;
    virtual bool close() = 0;
};

}  // namespace platform::print

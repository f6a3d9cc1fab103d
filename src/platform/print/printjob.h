#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform::print {

// The point at which queueing a file failed.
enum class JobStep {
    OpenPrinter,   // the printer is not known to the server
    CreateJob,     // the server refused the job
    Transfer,      // the file could not be read or sent
    Schedule,      // the server did not accept the finished document
};

struct JobFailure {
    JobStep step;
    // Never 0: the server's IPP status code, or the system errno when the local file failed.
    int errorCode;
};

// Queues the file unchanged as a job of `printer`, in the printer's default format.
// Nothing when the job was queued.
std::optional<JobFailure> printFile(const QString& printer, const QString& path, const QString& title);
// The same for bytes already in hand, so that what is queued is exactly what was given.
std::optional<JobFailure> printData(const QString& printer, const QByteArray& data, const QString& title);

}  // namespace platform::print

#include "platform/print/printjob.h"

#include "platform/print/cupsjob.h"
#include "platform/print/fd.h"

#include <QFile>
#include <fcntl.h>

namespace platform::print {

std::optional<JobFailure> printFile(const QString& printer, const QString& path, const QString& title) {
    return queueFile(printer, path, title, CupsJob::Format::PrinterDefault);
}

std::optional<JobFailure> queueFile(const QString& printer, const QString& path, const QString& title,
                                    CupsJob::Format format) {
    CupsJob job;
    const auto serverFailure = [&job](JobStep step) { return JobFailure{step, job.errorCode()}; };
    if (!job.open(printer))
        return serverFailure(JobStep::OpenPrinter);
    if (!job.create(title))
        return serverFailure(JobStep::CreateJob);
    const UniqueFd file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!file.valid())
        return JobFailure{JobStep::Transfer, lastSystemError()};
    if (!job.startDocument(title, format))
        return serverFailure(JobStep::Transfer);
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = readSome(file.get(), buffer, sizeof buffer);
        if (got < 0)
            return JobFailure{JobStep::Transfer, lastSystemError()};
        if (got == 0)
            break;
        if (!job.write(buffer, static_cast<size_t>(got)))
            return serverFailure(JobStep::Transfer);
    }
    if (!job.finish())
        return serverFailure(JobStep::Schedule);
    return std::nullopt;
}

}  // namespace platform::print

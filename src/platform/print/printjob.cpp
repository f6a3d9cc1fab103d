#include "platform/print/printjob.h"

#include "platform/print/cupsjob.h"
#include "platform/print/fd.h"

#include <QFile>
#include <fcntl.h>

namespace platform::print {

namespace {

JobFailure serverFailure(const CupsJob& job, JobStep step) { return JobFailure{step, job.errorCode()}; }

// Opens and creates the job, lets `document` start and write it, then schedules it.
template <typename Document>
std::optional<JobFailure> queueJob(const QString& printer, const QString& title, Document document) {
    CupsJob job;
    if (!job.open(printer))
        return serverFailure(job, JobStep::OpenPrinter);
    if (!job.create(title))
        return serverFailure(job, JobStep::CreateJob);
    if (const auto failure = document(job))
        return failure;
    if (!job.finish())
        return serverFailure(job, JobStep::Schedule);
    return std::nullopt;
}

}  // namespace

std::optional<JobFailure> printFile(const QString& printer, const QString& path, const QString& title) {
    return queueFile(printer, path, title, CupsJob::Format::PrinterDefault);
}

std::optional<JobFailure> printData(const QString& printer, const QByteArray& data, const QString& title) {
    return queueJob(printer, title, [&](CupsJob& job) -> std::optional<JobFailure> {
        if (!job.startDocument(title, CupsJob::Format::PrinterDefault))
            return serverFailure(job, JobStep::Transfer);
        if (!data.isEmpty() && !job.write(data.constData(), static_cast<size_t>(data.size())))
            return serverFailure(job, JobStep::Transfer);
        return std::nullopt;
    });
}

std::optional<JobFailure> queueFile(const QString& printer, const QString& path, const QString& title,
                                    CupsJob::Format format) {
    return queueJob(printer, title, [&](CupsJob& job) -> std::optional<JobFailure> {
        const UniqueFd file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
        if (!file.valid())
            return JobFailure{JobStep::Transfer, lastSystemError()};
        if (!job.startDocument(title, format))
            return serverFailure(job, JobStep::Transfer);
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = readSome(file.get(), buffer, sizeof buffer);
            if (got < 0)
                return JobFailure{JobStep::Transfer, lastSystemError()};
            if (got == 0)
                return std::nullopt;
            if (!job.write(buffer, static_cast<size_t>(got)))
                return serverFailure(job, JobStep::Transfer);
        }
    });
}

}  // namespace platform::print

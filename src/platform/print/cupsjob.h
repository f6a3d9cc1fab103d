#pragma once

#include "platform/print/printjob.h"

#include <QString>
#include <memory>
#include <optional>

namespace platform::print {

// One job on a destination of the CUPS server, built step by step so callers can tell
// the failing step. A job created but not finished is cancelled on destruction.
class CupsJob {
public:
    enum class Format { Raw, Pdf, PrinterDefault };

    CupsJob();
    ~CupsJob();
    CupsJob(const CupsJob&) = delete;
    CupsJob& operator=(const CupsJob&) = delete;

    bool open(const QString& printer);
    bool create(const QString& title);
    bool startDocument(const QString& title, Format format);
    bool write(const char* data, size_t size);
    bool finish();

    // The server's status code of the step that failed, never 0.
    int errorCode() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Queues a file unchanged as a job of `printer` in the given format.
std::optional<JobFailure> queueFile(const QString& printer, const QString& path, const QString& title,
                                    CupsJob::Format format);

}  // namespace platform::print

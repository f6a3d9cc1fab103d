#include "platform/print/cupsjob.h"

#include <cups/cups.h>

namespace platform::print {

namespace {

bool succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

const char* mimeTypeOf(CupsJob::Format format) {
    switch (format) {
    case CupsJob::Format::Raw:
        return CUPS_FORMAT_RAW;
    case CupsJob::Format::Pdf:
        return CUPS_FORMAT_PDF;
    case CupsJob::Format::PrinterDefault:
        break;
    }
    return CUPS_FORMAT_AUTO;
}

struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct InfoDeleter {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

}  // namespace

struct CupsJob::State {
    enum class Phase { None, Created, Sending, Finished };

    std::unique_ptr<cups_dest_t, DestDeleter> dest;
    std::unique_ptr<cups_dinfo_t, InfoDeleter> info;
    int id = 0;
    Phase phase = Phase::None;
    ipp_status_t error = IPP_STATUS_OK;

    bool fail(ipp_status_t status) {
        error = status != IPP_STATUS_OK ? status : IPP_STATUS_ERROR_INTERNAL;
        return false;
    }
};

CupsJob::CupsJob() : state_(std::make_unique<State>()) {}

CupsJob::~CupsJob() {
    if (state_->phase == State::Phase::Sending)
        cupsFinishDestDocument(CUPS_HTTP_DEFAULT, state_->dest.get(), state_->info.get());
    if (state_->phase == State::Phase::Created || state_->phase == State::Phase::Sending)
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, state_->dest.get(), state_->id);
}

bool CupsJob::open(const QString& printer) {
    // An empty name would make CUPS pick its default destination.
    if (printer.isEmpty())
        return state_->fail(IPP_STATUS_ERROR_NOT_FOUND);
    state_->dest.reset(cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), nullptr));
    if (!state_->dest)
        return state_->fail(cupsLastError());
    state_->info.reset(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, state_->dest.get()));
    return state_->info != nullptr || state_->fail(cupsLastError());
}

bool CupsJob::create(const QString& title) {
    const ipp_status_t status = cupsCreateDestJob(CUPS_HTTP_DEFAULT, state_->dest.get(), state_->info.get(),
                                                  &state_->id, title.toUtf8().constData(), 0, nullptr);
    if (!succeeded(status))
        return state_->fail(status);
    state_->phase = State::Phase::Created;
    return true;
}

bool CupsJob::startDocument(const QString& title, Format format) {
    if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, state_->dest.get(), state_->info.get(), state_->id,
                              title.toUtf8().constData(), mimeTypeOf(format), 0, nullptr, 1) != HTTP_STATUS_CONTINUE)
        return state_->fail(cupsLastError());
    state_->phase = State::Phase::Sending;
    return true;
}

bool CupsJob::write(const char* data, size_t size) {
    return cupsWriteRequestData(CUPS_HTTP_DEFAULT, data, size) == HTTP_STATUS_CONTINUE ||
           state_->fail(cupsLastError());
}

bool CupsJob::finish() {
    const ipp_status_t status = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, state_->dest.get(), state_->info.get());
    // The request is over either way; a failed job is cancelled by the destructor.
    state_->phase = succeeded(status) ? State::Phase::Finished : State::Phase::Created;
    return succeeded(status) || state_->fail(status);
}

int CupsJob::errorCode() const { return state_->error; }

}  // namespace platform::print

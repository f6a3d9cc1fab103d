#include "platform/print/rawdocument.h"

#include "platform/print/cupsjob.h"

namespace platform::print {

bool printRaw(const QString& printer, const QByteArray& data, const QString& title) {
    CupsJob job;
    return job.open(printer) && job.create(title) && job.startDocument(title, CupsJob::Format::Raw) &&
           job.write(data.constData(), static_cast<size_t>(data.size())) && job.finish();
}

}  // namespace platform::print

#include "labelstream.h"

#include <cctype>

namespace virtualprinter {

namespace {

constexpr qsizetype kCommandLength = 3;

bool isCommand(const QByteArray& bytes, qsizetype at, const char* command) {
    for (qsizetype i = 0; i < kCommandLength; ++i) {
        if (std::toupper(static_cast<unsigned char>(bytes[at + i])) != command[i]) return false;
    }
    return true;
}

}  // namespace

LabelStream::Arrived LabelStream::feed(QByteArrayView bytes) {
    pending_.append(bytes);
    Arrived arrived;
    // An open format always starts at the front of the pending bytes.
    qsizetype start = 0;
    qsizetype at = scanned_;
    while (at + kCommandLength <= pending_.size()) {
        if (isCommand(pending_, at, "~HS")) {
            ++arrived.statusQueries;
        } else if (!inFormat_ && isCommand(pending_, at, "^XA")) {
            start = at;
            inFormat_ = true;
        } else if (inFormat_ && isCommand(pending_, at, "^XZ")) {
            at += kCommandLength;
            arrived.formats.push_back(pending_.mid(start, at - start));
            inFormat_ = false;
            continue;
        }
        ++at;
    }
    // Keep the open format, or outside one only the bytes not yet scanned.
    const qsizetype keepFrom = inFormat_ ? start : at;
    pending_.remove(0, keepFrom);
    scanned_ = at - keepFrom;
    return arrived;
}

QByteArray LabelStream::unfinished() const { return inFormat_ ? pending_ : QByteArray(); }

}  // namespace virtualprinter

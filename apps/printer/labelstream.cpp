#include "labelstream.h"

#include <cctype>

#include "printerlimits.h"
#include "zplcommands.h"

namespace virtualprinter {

namespace {

constexpr qsizetype kCommandLength = 3;
// What a refused job keeps of its start, to tell which one it was.
constexpr qsizetype kRefusedHead = 4096;
// How much of a refused job is looked at at a time.
constexpr qsizetype kRefusedChunk = 64 * 1024;
// ^GFB's settings before its data ("B,12000,12000,40,").
constexpr qsizetype kMaxSettingsLength = 64;

bool isCommand(const QByteArray& bytes, qsizetype at, const char* command) {
    for (qsizetype i = 0; i < kCommandLength; ++i) {
        if (std::toupper(static_cast<unsigned char>(bytes[at + i])) != command[i]) return false;
    }
    return true;
}

bool isPrefix(char c) { return c == '^' || c == '~'; }

}  // namespace

LabelStream::Arrived LabelStream::feed(QByteArrayView bytes) {
    Arrived arrived;
    for (qsizetype from = 0; from < bytes.size();) {
        // A refused job keeps only its start: what comes is looked at, not kept.
        const qsizetype room = refused_ ? kRefusedHead + kRefusedChunk : kMaxFormatBytes + kCommandLength;
        const qsizetype take = std::min(bytes.size() - from, std::max<qsizetype>(room - pending_.size(), kCommandLength));
        pending_.append(bytes.sliced(from, take));
        from += take;
        while (step(arrived)) {
        }
        if (state_ == State::Outside) {
            // Outside a job only the bytes not yet looked at are kept.
            pending_.remove(0, scanned_);
            scanned_ = 0;
        }
        if (state_ != State::Outside && size_ > kMaxFormatBytes) refused_ = true;
        if (refused_ && scanned_ > kRefusedHead) {
            // Keep the start and the bytes not yet looked at, in which an end may begin.
            pending_.remove(kRefusedHead, scanned_ - kRefusedHead);
            scanned_ = kRefusedHead;
        }
    }
    return arrived;
}

// Looks at the next byte; false when the pending bytes are all looked at.
bool LabelStream::step(Arrived& arrived) {
    if (binaryLeft_ > 0) {
        const qsizetype skipped = std::min<qint64>(binaryLeft_, pending_.size() - scanned_);
        binaryLeft_ -= skipped;
        scanned_ += skipped;
        size_ += skipped;
        return skipped > 0;
    }
    const qsizetype at = scanned_;
    if (state_ == State::Download && at < pending_.size() && isPrefix(pending_[at])) {
        // A download's data ends where the next command begins.
        end(at, arrived);
        return true;
    }
    if (at + kCommandLength > pending_.size()) return false;
    if (isCommand(pending_, at, "~HS")) {
        ++arrived.statusQueries;
    } else if (state_ == State::Outside && isCommand(pending_, at, "^XA")) {
        begin(State::Format, at);
    } else if (state_ == State::Outside && isCommand(pending_, at, "~DG")) {
        begin(State::Download, at);
    } else if (state_ == State::Format && isCommand(pending_, at, "^XZ")) {
        end(at + kCommandLength, arrived);
        return true;
    } else if (state_ == State::Format && isCommand(pending_, at, "^GF") && !skipBinaryGraphic(at)) {
        return false;  // the graphic's settings have not all come yet
    }
    ++scanned_;
    if (state_ != State::Outside) ++size_;
    return true;
}

void LabelStream::begin(State state, qsizetype at) {
    pending_.remove(0, at);
    scanned_ = 0;
    size_ = 0;
    state_ = state;
}

void LabelStream::end(qsizetype at, Arrived& arrived) {
    size_ += at - scanned_;
    if (size_ > kMaxFormatBytes) refused_ = true;
    if (refused_) {
        arrived.jobs.push_back({pending_.left(kRefusedHead), size_});
    } else {
        arrived.jobs.push_back({pending_.left(at), 0});
    }
    pending_.remove(0, at);
    scanned_ = 0;
    size_ = 0;
    refused_ = false;
    state_ = State::Outside;
}

// ^GFB,b,c,d,<b bytes>: passes over the bytes. False while the settings are incomplete.
bool LabelStream::skipBinaryGraphic(qsizetype at) {
    qsizetype i = at + kCommandLength;
    while (i < pending_.size() && (pending_[i] == '\r' || pending_[i] == '\n')) ++i;
    if (i >= pending_.size()) return false;
    if (std::toupper(static_cast<unsigned char>(pending_[i])) != 'B') return true;
    int commas = 0;
    qsizetype dataAt = i;
    for (; dataAt < pending_.size() && commas < 4; ++dataAt) {
        // Settings that never end are no binary graphic.
        if (isPrefix(pending_[dataAt]) || dataAt - i > kMaxSettingsLength) return true;
        if (pending_[dataAt] == ',') ++commas;
    }
    if (commas < 4) return false;
    const ZplCommand settings{'^', "GF", pending_.mid(i, dataAt - i)};
    // The bytes up to the data are looked at as usual, the data is passed over.
    binaryLeft_ = std::max(0, settings.number(1, 0)) + (dataAt - at - 1);
    return true;
}

std::optional<StreamJob> LabelStream::unfinished() const {
    if (state_ == State::Outside) return std::nullopt;
    if (refused_) return StreamJob{pending_.left(kRefusedHead), size_ + (pending_.size() - scanned_)};
    return StreamJob{pending_, 0};
}

}  // namespace virtualprinter

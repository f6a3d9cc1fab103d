#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <vector>

namespace virtualprinter {

// One job as the printer takes it from a sender: a format (^XA … ^XZ) or a download
// sent outside a format (~DG), bytes kept as sent. A job larger than the printer's
// buffer keeps only its start and its size.
struct StreamJob {
    QByteArray bytes;
    qint64 refusedSize = 0;  // the whole job's size when it was refused, else 0

    bool operator==(const StreamJob&) const = default;
};

// Splits what one sender writes into jobs and notes the host status queries (~HS) among
// them. A job may arrive in any number of pieces; binary graphic data (^GFB) is skipped
// by its count, whatever bytes it holds. What it keeps never passes kMaxFormatBytes.
class LabelStream {
public:
    struct Arrived {
        std::vector<StreamJob> jobs;
        int statusQueries = 0;
    };

    Arrived feed(QByteArrayView bytes);
    // The job begun and not yet ended, if any.
    std::optional<StreamJob> unfinished() const;

private:
    enum class State { Outside, Format, Download };
    bool step(Arrived& arrived);
    void begin(State state, qsizetype at);
    void end(qsizetype at, Arrived& arrived);
    bool skipBinaryGraphic(qsizetype at);

    State state_ = State::Outside;
    QByteArray pending_;     // the open job from its start (or its start only, once refused), or unscanned bytes
    qsizetype scanned_ = 0;  // bytes of pending_ already looked at
    qint64 size_ = 0;        // the open job's size so far
    bool refused_ = false;
    qint64 binaryLeft_ = 0;  // bytes of binary graphic data still to pass over
};

}  // namespace virtualprinter

#pragma once

#include <deque>

#include "labelprinter.h"

namespace virtualprinter {

// The jobs a window lists, newest last, within bounds: at most kMaxLabels of them and
// kMaxBytes of their bytes and stored objects; the oldest go first.
class LabelHistory {
public:
    static constexpr int kMaxLabels = 10000;
    static constexpr qsizetype kMaxBytes = 32 * 1024 * 1024;

    explicit LabelHistory(int dpi) : printer_(dpi) {}

    // Takes the next job; returns how many of the oldest it pushed out.
    int add(const ReceivedLabel& label);

    int size() const { return int(entries_.size()); }
    qint64 received() const { return received_; }
    const PrintedJob& job(int index) const { return entries_.at(size_t(index)).job; }
    QString line(int index) const { return describe(job(index), printer_.dpi()); }
    LabelDrawing draw(int index) const { return printer_.draw(job(index)); }

private:
    struct Entry {
        PrintedJob job;
        qsizetype cost;
    };

    LabelPrinter printer_;
    std::deque<Entry> entries_;
    qsizetype bytes_ = 0;
    qint64 received_ = 0;
};

}  // namespace virtualprinter

#include "labelhistory.h"

namespace virtualprinter {

int LabelHistory::add(const ReceivedLabel& label) {
    PrintedJob job = printer_.take(label);
    // A job's memory costs only when it differs from the one before: snapshots share the rest.
    const bool newMemory = entries_.empty() || entries_.back().job.memory.version() != job.memory.version();
    const qsizetype cost = label.zpl.size() + (newMemory ? job.memory.storedBytes() : 0);
    entries_.push_back({std::move(job), cost});
    bytes_ += cost;
    ++received_;
    int dropped = 0;
    while (entries_.size() > 1 && (int(entries_.size()) > kMaxLabels || bytes_ > kMaxBytes)) {
        Entry& gone = entries_.front();
        // A memory the next job shares now counts with it.
        if (entries_[1].job.memory.version() == gone.job.memory.version()) {
            const qsizetype shared = gone.job.memory.storedBytes();
            entries_[1].cost += shared;
            gone.cost -= shared;
        }
        bytes_ -= gone.cost;
        entries_.pop_front();
        ++dropped;
    }
    return dropped;
}

}  // namespace virtualprinter

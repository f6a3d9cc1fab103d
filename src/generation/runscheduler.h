#pragma once

#include <functional>

// Where label runs execute. Port runs are serialised anyway (they hold the print
// section for their whole run), so they queue on one thread in request order; runs
// through the print queue share a small pool. A batch of thousands of requests thus
// costs queued records, not thousands of threads.
void scheduleRun(std::function<void()> run, bool usaSpoolImpressora);

// Ends the threads that ran label runs, once none is running or queued: no thread of
// the module's may outlive the module. Later runs start new threads.
void stopRunThreads();

// Marks the calling run as waiting (for the operator or the GUI thread) while alive. A
// waiting queue run does not count against its pool, so a queue run is never delayed
// by runs that are all waiting; the pool grows by the waiting runs only.
class WaitingRun {
public:
    WaitingRun();
    ~WaitingRun();
    WaitingRun(const WaitingRun&) = delete;
    WaitingRun& operator=(const WaitingRun&) = delete;

private:
    bool released_;
};

#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A critical section that hands itself over in the order it was asked for, so labels
// leave a printer in the order they were requested. Padded to 128 bytes.
class TFixCriticalSection {
public:
    void Enter();
    void Leave();

private:
    struct State {
        std::mutex mutex;
        std::condition_variable turn;
        std::uint64_t nextTicket = 0;
        std::uint64_t serving = 0;
    } state_;
    [[maybe_unused]] char FDummy[128 - sizeof(State)];
};

// Held for a whole run by every request that does not use the print queue.
extern TFixCriticalSection SecaoImpressao;

// Holds the section for a scope.
class SecaoImpressaoLock {
public:
    explicit SecaoImpressaoLock(TFixCriticalSection& section) : section_(section) { section_.Enter(); }
    ~SecaoImpressaoLock() { section_.Leave(); }
    SecaoImpressaoLock(const SecaoImpressaoLock&) = delete;
    SecaoImpressaoLock& operator=(const SecaoImpressaoLock&) = delete;

private:
    TFixCriticalSection& section_;
};

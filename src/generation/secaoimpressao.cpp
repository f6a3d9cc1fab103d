#include "generation/secaoimpressao.h"

static_assert(sizeof(TFixCriticalSection) == 128);

TFixCriticalSection SecaoImpressao;

void TFixCriticalSection::Enter() {
    std::unique_lock lock(state_.mutex);
    const std::uint64_t ticket = state_.nextTicket++;
    state_.turn.wait(lock, [&] { return state_.serving == ticket; });
}

void TFixCriticalSection::Leave() {
    {
        std::lock_guard lock(state_.mutex);
        ++state_.serving;
    }
    state_.turn.notify_all();
}

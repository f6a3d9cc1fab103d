#pragma once

#include <functional>
#include <optional>
#include <utility>

namespace platform::ui {

// Runs `work` on a thread of its own while the GUI thread goes on handling its events
// (repaints, timers, queued outcomes; operator input waits until the work is done), so
// a peer that answers slowly never freezes the window. An exception of the work reaches
// the caller. Off the GUI thread the work simply runs.
void runAwayFromGui(const std::function<void()>& work);

// The same, for work with a result.
template <typename Work>
auto awayFromGui(Work work) -> decltype(work()) {
    std::optional<decltype(work())> result;
    runAwayFromGui([&] { result.emplace(work()); });
    return std::move(*result);
}

}  // namespace platform::ui

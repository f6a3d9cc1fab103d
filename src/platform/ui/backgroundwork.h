#pragma once

namespace platform::ui {

// Counts work running off the GUI thread, so the library is not unloaded under it.
class BackgroundWork {
public:
    // Held by a worker for its whole run.
    class Token {
    public:
        Token();
        ~Token();
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
    };

    static int running();
    // Waits until no work runs, handling GUI events meanwhile so a worker waiting on
    // the GUI (an operator message) can finish.
    static void waitAll();
};

}  // namespace platform::ui

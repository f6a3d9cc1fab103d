#include "platform/ui/guard.h"

#include <stdexcept>

#include "platform/core/exceptions.h"
#include "platform/ui/application.h"

namespace platform::ui {

void guarded(QObject* sender, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const platform::SilentAbort&) {
    } catch (const std::exception& error) {
        handleException(sender, error);
    } catch (...) {
        handleException(sender, std::runtime_error("Unknown error"));
    }
}

}  // namespace platform::ui

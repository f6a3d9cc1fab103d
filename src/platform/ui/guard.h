#pragma once

#include <QObject>
#include <functional>

namespace platform::ui {

// Every handler the toolkit calls runs inside this guard: the silent abort goes
// nowhere, every other exception to the application's exception hook. The toolkit's
// event loop cannot carry exceptions.
void guarded(QObject* sender, const std::function<void()>& handler);

template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, QObject* context,
                                       Handler handler) {
    return QObject::connect(sender, signal, context, [sender, handler](auto&&... args) {
        guarded(sender, [&] { handler(args...); });
    });
}

}  // namespace platform::ui

#pragma once

#include <QObject>
#include <exception>
#include <functional>

namespace platform::ui {

// The application object: the module creates one when its host has none (a window
// cannot exist before it).
void ensureApplication();
// Deletes the application object if ensureApplication() created it, after handling the
// deletions still pending; a host's own application object is left alone.
void releaseApplication();
// Runs the deletions requested with deleteLater() now, so no object of the module is
// left for the event loop to delete later.
void flushDeferredDeletes();
bool isMainThread();

// Runs the step on the GUI thread and waits until it has run; exceptions of the step
// come back to the caller.
void runOnMainThread(const std::function<void()>& step);

// Lets the GUI handle its pending events once.
void processMessages();

// The application-wide handler of exceptions that escape a toolkit-called handler;
// without one, the message goes to the log.
using ExceptionHook = std::function<void(QObject* sender, const std::exception& error)>;
void setExceptionHook(ExceptionHook hook);
void handleException(QObject* sender, const std::exception& error);

}  // namespace platform::ui

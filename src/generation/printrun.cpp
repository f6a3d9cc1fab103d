#include "generation/printrun.h"

#include <QCoreApplication>
#include <QStringList>

#include "platform/ui/guard.h"

std::shared_ptr<PrintRun> PrintRun::start(QObject* window, Handlers handlers) {
    return std::shared_ptr<PrintRun>(new PrintRun(window, std::move(handlers)));
}

PrintRun::PrintRun(QObject* window, Handlers handlers) : window_(window), handlers_(std::move(handlers)) {}

int PrintRun::add(std::function<void()> takeBack) {
    takeBack_.push_back(std::move(takeBack));
    done_.push_back(false);
    return static_cast<int>(takeBack_.size()) - 1;
}

void PrintRun::handedOver() {
    handedOver_ = true;
    // Taken back only now: the window's lists were being walked while it handed over.
    if (window_) {
        platform::ui::guarded(window_, [&] {
            for (const int number : deferred_) {
                if (takeBack_[number]) takeBack_[number]();
            }
        });
    }
    deferred_.clear();
    finishIfDone();
}

void PrintRun::cancel() {
    summary_.cancelled = true;
    stopped_ = true;
}

int PrintRun::waiting() const { return static_cast<int>(done_.size()) - doneCount_; }

void PrintRun::report(int number, bool sent, const QString& message) {
    if (!sent)
        stopped_ = true;
    // Queued to the application object, which outlives every window; the window is
    // looked at on the GUI thread only.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = shared_from_this(), number, sent, message] { self->arrived(number, sent, message); },
        Qt::QueuedConnection);
}

void PrintRun::notice(const QString& message) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = shared_from_this(), message] {
            // The same failure after each label is told once.
            if (!self->summary_.notices.contains(message)) self->summary_.notices.push_back(message);
        },
        Qt::QueuedConnection);
}

void PrintRun::arrived(int number, bool sent, const QString& message) {
    if (number < 0 || number >= static_cast<int>(done_.size()) || done_[number])
        return;
    done_[number] = true;
    ++doneCount_;
    if (sent) {
        ++summary_.sent;
    } else if (summary_.failure.isEmpty()) {
        summary_.failure = message;
    }
    if (!window_)
        return;
    platform::ui::guarded(window_, [&] {
        if (!sent && !handedOver_)
            deferred_.push_back(number);
        else if (!sent && takeBack_[number])
            takeBack_[number]();
        if (handlers_.progress)
            handlers_.progress(doneCount_, static_cast<int>(done_.size()));
    });
    finishIfDone();
}

void PrintRun::finishIfDone() {
    if (finished_ || !handedOver_ || doneCount_ < static_cast<int>(done_.size()))
        return;
    finished_ = true;
    summary_.total = static_cast<int>(done_.size());
    if (window_ && handlers_.finished)
        platform::ui::guarded(window_, [&] { handlers_.finished(summary_); });
}

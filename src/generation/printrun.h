#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QObject;

// The labels one print order of a window hands over, one request each. Workers report
// each label's outcome; the window learns it on the GUI thread without waiting for it.
// After the first label that fails, the run's later labels are not attempted and come
// back as not sent, so a refused port costs one message, not one per label.
class PrintRun : public std::enable_shared_from_this<PrintRun> {
public:
    struct Summary {
        int total = 0;
        int sent = 0;
        // The first failure's own message (the port's); empty when all went out.
        QString failure;
        // Messages about records that failed after their label went out.
        QStringList notices;
        bool cancelled = false;
    };
    struct Handlers {
        // Each label's outcome as it arrives: labels done and handed over so far.
        std::function<void(int done, int total)> progress;
        // Once every label handed over has its outcome.
        std::function<void(const Summary&)> finished;
    };

    // `window` receives the outcomes on its thread; outcomes arriving after it is gone
    // are dropped.
    static std::shared_ptr<PrintRun> start(QObject* window, Handlers handlers);

    // GUI thread. Registers a label about to be handed over and what takes it back if it
    // is not sent; the number goes with the request.
    int add(std::function<void()> takeBack);
    // GUI thread. No further labels will be added.
    void handedOver();
    // GUI thread. The labels not yet attempted are not sent and are taken back.
    void cancel();
    // Labels handed over whose outcome has not arrived yet.
    int waiting() const;
    bool isFinished() const { return finished_; }

    // Worker thread. False once a label failed or the run was cancelled: the next label
    // is not attempted.
    bool goesOn() const { return !stopped_; }
    // Worker thread. The outcome of label `number`; `message` is the failure's own text.
    void report(int number, bool sent, const QString& message);
    // Worker thread. A record after a sent label failed; told once the run ends, the
    // label still counts as sent.
    void notice(const QString& message);

private:
    explicit PrintRun(QObject* window, Handlers handlers);
    void arrived(int number, bool sent, const QString& message);
    void finishIfDone();

    QPointer<QObject> window_;
    Handlers handlers_;
    std::atomic<bool> stopped_{false};
    // GUI thread only.
    std::vector<std::function<void()>> takeBack_;
    std::vector<bool> done_;
    // Labels not sent while the window was still handing over.
    std::vector<int> deferred_;
    int doneCount_ = 0;
    bool handedOver_ = false;
    bool finished_ = false;
    Summary summary_;
};

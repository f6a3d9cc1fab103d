#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>
#include <optional>

#include "platform/db/connection.h"

namespace preetiqueta {

// Paces a window's storing and handing over of many labels: the rows are stored in
// batches, each one transaction of a few tens of milliseconds, and between batches the
// GUI handles its pending events (repaints, outcomes; no operator input), so the window
// never stalls long. The first label's batch ends at once: its worker need not wait.
// Whatever was stored is committed, also when handing over stops half-way: its
// requests are with the workers already.
class HandOverPace {
public:
    explicit HandOverPace(const QString& databaseName);
    ~HandOverPace();
    HandOverPace(const HandOverPace&) = delete;
    HandOverPace& operator=(const HandOverPace&) = delete;

    // Before storing a label.
    void beforeLabel();
    // After a label was stored and handed over.
    void afterLabel();
    // Ends the batch now: before anything that may wait for the operator.
    void pause();

private:
    std::shared_ptr<platform::db::Connection> connection_;
    std::optional<platform::db::Transaction> batch_;
    QElapsedTimer clock_;
    int labels_ = 0;
};

}  // namespace preetiqueta

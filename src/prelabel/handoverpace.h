#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "labels/etiqueta.h"
#include "platform/db/connection.h"

namespace preetiqueta {

// Paces a window's storing and handing over of many labels: the rows are stored in
// batches, each one transaction of a few tens of milliseconds, and between batches the
// GUI handles its pending events (repaints, outcomes; no operator input), so the window
// never stalls long. The first label's batch ends at once: its worker need not wait.
// A batch's requests go to the workers only once its rows are committed: a batch that
// fails to commit hands over none of its labels; they come back to their print run as
// not sent, with the database's message, so no label prints without its row.
class HandOverPace {
public:
    // `current` points to the pace for as long as it lives.
    HandOverPace(const QString& databaseName, HandOverPace*& current);
    // Ends the last batch.
    ~HandOverPace();
    HandOverPace(const HandOverPace&) = delete;
    HandOverPace& operator=(const HandOverPace&) = delete;

    // Before storing a label. After a batch that failed to commit, ends the handing over
    // silently: the run tells the operator.
    void beforeLabel();
    // After a label was stored: its request, part of a print run, goes to a worker with
    // its batch.
    void afterLabel(TEtiqueta request);
    // Ends the batch now: before anything that may wait for the operator. A batch that
    // failed to commit ends the handing over silently.
    void pause();

private:
    // False when the batch failed to commit.
    bool endBatch();

    HandOverPace*& current_;
    std::shared_ptr<platform::db::Connection> connection_;
    std::optional<platform::db::Transaction> batch_;
    std::vector<TEtiqueta> held_;
    QElapsedTimer clock_;
    int labels_ = 0;
    bool failed_ = false;
};

}  // namespace preetiqueta

#include "prelabel/handoverpace.h"

#include <QCoreApplication>

#include "platform/db/database.h"

namespace preetiqueta {

namespace {
// A batch's share of the GUI thread; well below what an operator notices.
constexpr qint64 kBatchMilliseconds = 40;
}  // namespace

HandOverPace::HandOverPace(const QString& databaseName)
    : connection_(platform::db::Database::connectionOf(databaseName)) {}

HandOverPace::~HandOverPace() {
    try {
        pause();
    } catch (...) {
        // Only a failed commit gets here; the rows' requests report their own outcome.
    }
}

void HandOverPace::beforeLabel() {
    if (batch_) return;
    batch_.emplace(*connection_);
    clock_.start();
}

void HandOverPace::afterLabel() {
    ++labels_;
    if (labels_ > 1 && clock_.elapsed() < kBatchMilliseconds) return;
    pause();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HandOverPace::pause() {
    if (!batch_) return;
    try {
        batch_->commit();
    } catch (...) {
        batch_.reset();
        throw;
    }
    batch_.reset();
}

}  // namespace preetiqueta

#include "prelabel/handoverpace.h"

#include <QCoreApplication>

#include "generation/geraetiquetatesteira.h"
#include "generation/printrun.h"
#include "platform/core/exceptions.h"
#include "platform/db/database.h"

namespace preetiqueta {

namespace {
// A batch's share of the GUI thread; well below what an operator notices.
constexpr qint64 kBatchMilliseconds = 40;
}  // namespace

HandOverPace::HandOverPace(const QString& databaseName, HandOverPace*& current)
    : current_(current), connection_(platform::db::Database::connectionOf(databaseName)) {
    current_ = this;
}

HandOverPace::~HandOverPace() {
    endBatch();
    current_ = nullptr;
}

void HandOverPace::beforeLabel() {
    // A batch that failed to commit stopped its run: nothing more is stored.
    if (failed_) platform::abortSilently();
    if (batch_) return;
    batch_.emplace(*connection_);
    clock_.start();
}

void HandOverPace::afterLabel(TEtiqueta request) {
    held_.push_back(std::move(request));
    ++labels_;
    if (labels_ > 1 && clock_.elapsed() < kBatchMilliseconds) return;
    // The window counts this label before the next one stops the handing over.
    failed_ = !endBatch();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HandOverPace::pause() {
    failed_ = !endBatch();
    if (failed_) platform::abortSilently();
}

bool HandOverPace::endBatch() {
    QString failure;
    try {
        if (batch_) batch_->commit();
    } catch (const std::exception& e) {
        failure = platform::messageOf(e);
    }
    batch_.reset();
    std::vector<TEtiqueta> held = std::move(held_);
    held_.clear();
    for (TEtiqueta& request : held) {
        if (failure.isEmpty()) {
            try {
                TGeraEtiquetaTesteira::CriarEtq(request, false);
                continue;
            } catch (const std::exception& e) {
                failure = platform::messageOf(e);
            }
        }
        if (request.printRun) request.printRun->report(request.printRunNumber, false, failure);
    }
    return failure.isEmpty();
}

}  // namespace preetiqueta

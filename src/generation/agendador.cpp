#include "generation/agendador.h"

#include <QThreadPool>
#include <memory>

#include "platform/ui/backgroundwork.h"

namespace {

QThreadPool& lane(bool usaSpoolImpressora) {
    static QThreadPool* portas = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(1);
        return pool;
    }();
    static QThreadPool* fila = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(4);
        return pool;
    }();
    return usaSpoolImpressora ? *fila : *portas;
}

}  // namespace

void agendarExecucao(std::function<void()> execucao, bool usaSpoolImpressora) {
    // Counted from the request on, so the library is not unloaded under a queued run.
    auto token = std::make_shared<platform::ui::BackgroundWork::Token>();
    lane(usaSpoolImpressora).start([execucao = std::move(execucao), token] { execucao(); });
}

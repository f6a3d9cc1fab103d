#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <dlfcn.h>

#include "hostdb/hostdb.h"
#include "loadedmodule.h"
#include "platform/core/exceptions.h"
#include "platform/db/errors.h"

namespace {

QWidget* topLevel(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name)) return w;
    }
    return nullptr;
}

TEST(Exports, AHostLoadsTheModuleAndRunsItsThreeEntryPoints) {
    auto db = hostdb::openMemory(true);
    db->execute(QStringLiteral("insert into korva.korva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '3', 1)"));

    const LoadedModule module;
    void* library = module.library;
    const auto dbSync = module.dbSync;
    const auto open = module.open;
    const auto libExit = module.libExit;
    EXPECT_EQ(dlsym(library, "_ZN9lifecycle7LibExitEv"), nullptr) << "only the entry points are exported";

    int bogus = 0;
    EXPECT_THROW(dbSync(0, &bogus, 0), platform::db::DatabaseError);
    dbSync(0x1234, db->handle(), 0x5678);
    EXPECT_TRUE(db->execute(QStringLiteral("select * from korva.korva_session")).rows.empty());

    // Only the low byte of the flag counts: 0x100 is non-modal.
    open(0, 0x100);
    QWidget* window = topLevel("F_PreEtiqueta");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    window->close();

    // Polled, not fired once: under load the window may still be loading when a single
    // timer fires (events run while it loads), and the modal run would never end.
    bool closedModal = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        closedModal = modal->objectName() == QLatin1String("F_PreEtiqueta");
        closer.stop();
        modal->close();
    });
    closer.start(50);
    open(0, 1);
    closer.stop();
    EXPECT_TRUE(closedModal);
    // A second non-modal window stays on screen until the module ends.
    open(0, 0);

    libExit();
    EXPECT_EQ(topLevel("F_PreEtiqueta"), nullptr);
    EXPECT_EQ(topLevel("F_Erro"), nullptr);
    EXPECT_THROW(dbSync(0, db->handle(), 0), platform::Exception);
    EXPECT_THROW(open(0, 0), platform::Exception);

    // The host unloads the module and goes on with its own events.
    ASSERT_EQ(dlclose(library), 0);
    bool hostTimerRan = false;
    QTimer::singleShot(0, [&] { hostTimerRan = true; });
    QWidget hostWindow;
    hostWindow.show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    hostWindow.close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(hostTimerRan);
}

}  // namespace

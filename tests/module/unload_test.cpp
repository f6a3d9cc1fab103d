// A host without an application object of its own, as the plant application: the
// module makes one, and after LibExit the host unloads the module and goes on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "hostdb/hostdb.h"
#include "loadedmodule.h"

namespace {

TEST(Unload, AHostUnloadsTheModuleAfterLibExitAndGoesOn) {
    auto db = hostdb::openMemory(true);
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const LoadedModule module;
    module.dbSync(0, db->handle(), 0);
    module.open(0, 0);
    ASSERT_NE(QCoreApplication::instance(), nullptr) << "the module makes the application object";
    QCoreApplication::processEvents();
    module.libExit();
    EXPECT_EQ(QCoreApplication::instance(), nullptr) << "the module's application object outlived LibExit";
    ASSERT_EQ(dlclose(module.library), 0);

    // The host goes on with an event loop of its own.
    int argc = 1;
    char name[] = "host";
    char* argv[] = {name, nullptr};
    QCoreApplication host(argc, argv);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_TRUE(ran);
}

}  // namespace

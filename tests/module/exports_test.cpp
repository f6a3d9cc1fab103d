#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <dlfcn.h>

#include "hostdb/hostdb.h"
#include "platform/db/errors.h"

namespace {

using DBSyncFn = void (*)(std::int32_t, void*, std::int32_t);
using ExFn = void (*)(std::int32_t, std::uint32_t);
using LibExitFn = void (*)();

QWidget* topLevel(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name)) return w;
    }
    return nullptr;
}

TEST(Exports, AHostLoadsTheModuleAndRunsItsThreeEntryPoints) {
    auto db = hostdb::openMemory(true);
    db->execute(QStringLiteral("insert into korva.korva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '3', 1)"));

    void* library = dlopen(PRELABEL_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
    auto open = reinterpret_cast<ExFn>(dlsym(library, "Ex_F_PreEtiqueta"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(library, "LibExit"));
    ASSERT_TRUE(dbSync && open && libExit);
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

    bool closedModal = false;
    QTimer::singleShot(100, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            closedModal = modal->objectName() == QLatin1String("F_PreEtiqueta");
            modal->close();
        }
    });
    open(0, 1);
    EXPECT_TRUE(closedModal);

    libExit();
}

}  // namespace

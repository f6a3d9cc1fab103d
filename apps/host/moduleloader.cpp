#include "moduleloader.h"

#include <dlfcn.h>

#include "platform/core/exceptions.h"

namespace {
template <typename Fn>
Fn entry(void* library, const char* name) {
    void* symbol = dlsym(library, name);
    if (!symbol) {
        throw platform::Exception(QStringLiteral("The module has no entry point ") + QLatin1String(name));
    }
    return reinterpret_cast<Fn>(symbol);
}
}  // namespace

ModuleLoader::ModuleLoader(const QString& path) {
    library_ = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) throw platform::Exception(QString::fromLocal8Bit(dlerror()));
    DBSync = entry<prelabel_DBSync_fn>(library_, "DBSync");
    Ex_F_PreEtiqueta = entry<prelabel_Ex_F_PreEtiqueta_fn>(library_, "Ex_F_PreEtiqueta");
    LibExit = entry<prelabel_LibExit_fn>(library_, "LibExit");
}

void ModuleLoader::finish() {
    LibExit();
    finished_ = true;
}

// Unloaded as a real host does once LibExit has returned: nothing of the module may be
// left behind for Qt to call. Without LibExit the module's objects still live, so it
// stays mapped.
ModuleLoader::~ModuleLoader() {
    if (finished_) dlclose(library_);
}

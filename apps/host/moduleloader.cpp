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
    DBSync = entry<DBSyncFn>(library_, "DBSync");
    Ex_F_PreEtiqueta = entry<ExPreEtiquetaFn>(library_, "Ex_F_PreEtiqueta");
    LibExit = entry<LibExitFn>(library_, "LibExit");
}

// The module's windows and Qt's application object outlive LibExit until the process
// ends, so the library stays mapped (a real host must not unload it earlier either).
ModuleLoader::~ModuleLoader() = default;

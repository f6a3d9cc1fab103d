#pragma once

#include <QString>
#include <prelabel.h>

// The module library and its three entry points; unloaded when this goes away after
// finish().
class ModuleLoader {
public:
    explicit ModuleLoader(const QString& path);  // raises on failure
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    prelabel_DBSync_fn DBSync = nullptr;
    prelabel_Ex_F_PreEtiqueta_fn Ex_F_PreEtiqueta = nullptr;
    prelabel_LibExit_fn LibExit = nullptr;

    // Calls LibExit; the library is unloaded on destruction only after it returned.
    void finish();

private:
    void* library_ = nullptr;
    bool finished_ = false;
};

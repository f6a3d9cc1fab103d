#pragma once

#include <QString>
#include <cstdint>

#include "module/hostcall.h"

// The module library and its three entry points; unloaded when this goes away after
// finish().
class ModuleLoader {
public:
    explicit ModuleLoader(const QString& path);  // raises on failure
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    using DBSyncFn = HOST_CALL void (*)(std::int32_t, void*, std::int32_t);
    using ExPreEtiquetaFn = HOST_CALL void (*)(std::int32_t, std::uint32_t);
    using LibExitFn = HOST_CALL void (*)();

    DBSyncFn DBSync = nullptr;
    ExPreEtiquetaFn Ex_F_PreEtiqueta = nullptr;
    LibExitFn LibExit = nullptr;

    // Calls LibExit; the library is unloaded on destruction only after it returned.
    void finish();

private:
    void* library_ = nullptr;
    bool finished_ = false;
};

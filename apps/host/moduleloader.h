#pragma once

#include <QString>
#include <cstdint>

#if defined(__i386__)
#define HOST_CALL __attribute__((regparm(3)))
#else
#define HOST_CALL
#endif

// The module library and its three entry points; unloaded when this goes away.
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

private:
    void* library_ = nullptr;
};

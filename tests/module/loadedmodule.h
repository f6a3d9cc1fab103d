#pragma once

#include <cstdint>
#include <dlfcn.h>
#include <stdexcept>
#include <string>

// The real libprelabel.so loaded the way a host loads it, with its three entry points.
struct LoadedModule {
    using DBSyncFn = void (*)(std::int32_t, void*, std::int32_t);
    using ExFn = void (*)(std::int32_t, std::uint32_t);
    using LibExitFn = void (*)();

    LoadedModule() : library(dlopen(PRELABEL_MODULE_PATH, RTLD_NOW | RTLD_LOCAL)) {
        if (!library) throw std::runtime_error(dlerror());
        dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
        open = reinterpret_cast<ExFn>(dlsym(library, "Ex_F_PreEtiqueta"));
        libExit = reinterpret_cast<LibExitFn>(dlsym(library, "LibExit"));
        if (!dbSync || !open || !libExit) throw std::runtime_error("an entry point is missing");
    }

    void* library;
    DBSyncFn dbSync = nullptr;
    ExFn open = nullptr;
    LibExitFn libExit = nullptr;
};

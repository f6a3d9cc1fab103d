#pragma once

#include <dlfcn.h>
#include <prelabel.h>
#include <stdexcept>
#include <string>

// The real libprelabel.so loaded the way a host loads it, with its three entry points.
struct LoadedModule {
    LoadedModule() : library(dlopen(PRELABEL_MODULE_PATH, RTLD_NOW | RTLD_LOCAL)) {
        if (!library) throw std::runtime_error(dlerror());
        dbSync = reinterpret_cast<prelabel_DBSync_fn>(dlsym(library, "DBSync"));
        open = reinterpret_cast<prelabel_Ex_F_PreEtiqueta_fn>(dlsym(library, "Ex_F_PreEtiqueta"));
        libExit = reinterpret_cast<prelabel_LibExit_fn>(dlsym(library, "LibExit"));
        if (!dbSync || !open || !libExit) throw std::runtime_error("an entry point is missing");
    }

    void* library;
    prelabel_DBSync_fn dbSync = nullptr;
    prelabel_Ex_F_PreEtiqueta_fn open = nullptr;
    prelabel_LibExit_fn libExit = nullptr;
};

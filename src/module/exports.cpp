#include <cstdint>

#include "module/hostcall.h"
#include "module/librarylifecycle.h"

#define MODULE_EXPORT extern "C" __attribute__((visibility("default"))) HOST_CALL

MODULE_EXPORT void DBSync(std::int32_t, void* handle, std::int32_t) { lifecycle::DBSync(handle); }

MODULE_EXPORT void Ex_F_PreEtiqueta(std::int32_t, std::uint32_t modal) {
    lifecycle::Ex_F_PreEtiqueta((modal & 0xFFu) != 0);
}

MODULE_EXPORT void LibExit() { lifecycle::LibExit(); }

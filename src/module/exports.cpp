#include <cstdint>

#include "module/librarylifecycle.h"

// The host passes the first three arguments in EAX, EDX and ECX on 32-bit x86.
#if defined(__i386__)
#define HOST_CALL __attribute__((regparm(3)))
#else
#define HOST_CALL
#endif

#define MODULE_EXPORT extern "C" __attribute__((visibility("default"))) HOST_CALL

MODULE_EXPORT void DBSync(std::int32_t, void* handle, std::int32_t) { lifecycle::DBSync(handle); }

MODULE_EXPORT void Ex_F_PreEtiqueta(std::int32_t, std::uint32_t modal) {
    lifecycle::Ex_F_PreEtiqueta((modal & 0xFFu) != 0);
}

MODULE_EXPORT void LibExit() { lifecycle::LibExit(); }

#include <prelabel.h>

#include "module/librarylifecycle.h"

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

MODULE_EXPORT void PRELABEL_CALL DBSync(std::int32_t, prelabel_db_handle handle, std::int32_t) {
    lifecycle::DBSync(handle);
}

MODULE_EXPORT void PRELABEL_CALL Ex_F_PreEtiqueta(std::int32_t, std::uint32_t modal) {
    lifecycle::Ex_F_PreEtiqueta((modal & 0xFFu) != 0);
}

MODULE_EXPORT void PRELABEL_CALL LibExit() { lifecycle::LibExit(); }

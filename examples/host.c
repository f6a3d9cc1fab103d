/*
 * A host application in C: opens a demo plant database, hands its session over to
 * the pre-label module, opens the pre-label window, ends the module and unloads it.
 *
 *   cc -o host host.c $(pkg-config --cflags --libs prelabel)
 *   ./host "$(pkg-config --variable=module prelabel)" demo.db      # modal window
 *   ./host "$(pkg-config --variable=module prelabel)" demo.db 0    # non-modal
 */
#include <dlfcn.h>
#include <prelabel.h>
#include <stdio.h>
#include <stdlib.h>

/* The session's company, then the rows the module takes over in DBSync. */
static const char *const hand_over[] = {
    "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;",
    "delete korva.korva_session where name like '*BDE*%'",
    "insert into korva.korva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '1', 1)",
    "insert into korva.korva_session (name, c_value, n_value) values ('*BDE*DEFAULT COMPANY', '1', 2)",
};

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s MODULE DATABASE [MODAL]\n", argv[0]);
        return 2;
    }
    prelabel_db_handle session = prelabel_hostdb_open(argv[2], "OPERADOR", 1);
    if (!session) {
        fprintf(stderr, "%s: %s\n", argv[2], prelabel_hostdb_error());
        return 1;
    }
    for (size_t i = 0; i < sizeof hand_over / sizeof hand_over[0]; ++i) {
        if (prelabel_hostdb_execute(session, hand_over[i]) != 0) {
            fprintf(stderr, "hand-over: %s\n", prelabel_hostdb_error());
            return 1;
        }
    }
    void *module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    prelabel_DBSync_fn db_sync = (prelabel_DBSync_fn)dlsym(module, "DBSync");
    prelabel_Ex_F_PreEtiqueta_fn open_window = (prelabel_Ex_F_PreEtiqueta_fn)dlsym(module, "Ex_F_PreEtiqueta");
    prelabel_LibExit_fn lib_exit = (prelabel_LibExit_fn)dlsym(module, "LibExit");
    if (!db_sync || !open_window || !lib_exit) {
        fprintf(stderr, "%s lacks an entry point\n", argv[1]);
        return 1;
    }
    db_sync(0, session, 0);
    open_window(0, argc > 3 ? (uint32_t)strtoul(argv[3], NULL, 10) : 1u);
    lib_exit(); /* must return before the library is unloaded */
    if (dlclose(module) != 0) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    prelabel_hostdb_close(session);
    puts("The module has ended and is unloaded.");
    return 0;
}

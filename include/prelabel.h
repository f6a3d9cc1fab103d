/*
 * prelabel.h - integrating the pre-label module into a host application.
 *
 * The module is the shared library libprelabel.so.1; its installed path is
 * `pkg-config --variable=module prelabel`. A host loads it (dlopen), hands it an
 * open database session (DBSync), opens the pre-label window (Ex_F_PreEtiqueta) as
 * often as it likes, ends it (LibExit) and only then unloads it (dlclose).
 * Build: cc host.c $(pkg-config --cflags --libs prelabel)
 */
#ifndef PRELABEL_H
#define PRELABEL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Calling convention of the three entry points. On 32-bit x86 the first three
 * arguments travel in the registers EAX, EDX and ECX, nothing is passed on the
 * stack and the callee pops nothing: GCC's and Clang's regparm(3). MSVC cannot
 * express it. Elsewhere (x86-64, ARM) the platform's ordinary C convention.
 */
#if defined(__i386__)
#define PRELABEL_CALL __attribute__((regparm(3)))
#elif defined(_M_IX86)
#error "The 32-bit entry points pass EAX, EDX, ECX (regparm(3)): build the host with GCC or Clang"
#else
#define PRELABEL_CALL
#endif

/*
 * The database handle names one live connection (session) of the database engine
 * libplatform_db.so.1. Host and module both link that one shared library, so in the
 * host's process they see the same connections. The host opens the connection and
 * logs in (from C with prelabel_hostdb_open below), keeps it open until LibExit has
 * returned, and closes it itself: the module only works on it. The module looks the
 * handle up in the engine's registry of live connections; a handle that names none
 * (never opened, or closed) makes DBSync fail. It points to nothing the host may
 * read or write.
 */
typedef void *prelabel_db_handle;

/*
 * Session hand-over. Before every DBSync the host, on the session it hands over:
 *  1. sets the session's company:
 *       BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;
 *  2. writes the module's session parameters into the table korva.korva_session,
 *     which each session sees only its own rows of; one row per parameter:
 *       name     '*BDE*' followed by the parameter's name
 *       c_value  the value, as text
 *       n_value  a number: the module reads the rows in ascending n_value
 *     The parameters: LANGUAGE, the language of the module's windows (1 Portuguese,
 *     the default; 2 Spanish; 3 English), and DEFAULT COMPANY, the company code.
 *     Any other parameter is kept among the connection's parameters. For example:
 *       insert into korva.korva_session (name, c_value, n_value)
 *         values ('*BDE*LANGUAGE', '2', 1)
 * DBSync reads these rows and deletes every row whose name begins with '*BDE*'
 * (other rows are left alone), so a later DBSync needs them written again.
 */

/*
 * The entry points. Call them all on one thread, the host's user-interface thread.
 *
 * DBSync: binds the module to the host's session (the handle) and takes over the
 *   hand-over rows; the first arguments are ignored. May be called again.
 * Ex_F_PreEtiqueta: after DBSync, any number of times: opens the pre-label window.
 *   Only the low byte of `modal` counts. Non-zero: after comparing the database
 *   server's clock with this computer's (more than three hours apart: a warning
 *   and no window), shows the window and returns when the operator has closed it.
 *   Zero: shows the window and returns at once; the window then works while the
 *   host runs a Qt event loop (QCoreApplication::exec) and lives until LibExit.
 * LibExit: once, last. Waits for the label workers still running (the windows stay
 *   responsive meanwhile), then frees every window and object of the module and,
 *   last, the Qt application object if the module created it. LibExit must have
 *   returned before the host unloads the library: unloaded earlier, the module's
 *   code is gone while Qt and its workers still call it. After LibExit, DBSync and
 *   Ex_F_PreEtiqueta fail; load the library again to use it again.
 *
 * The first call starts the module; it creates the Qt application object
 * (QApplication) if the process has none. A host with an application object of its
 * own must use the Qt 6 that the module links.
 *
 * Errors: the entry points catch nothing. A failure (an unknown handle, a database
 * error, a call after LibExit) leaves the call as a C++ exception derived from
 * std::exception, whose what() is the message. A C++ host catches it; in a host
 * written in C it ends the process (std::terminate), so a C host that must survive
 * such a failure calls the entry points through a small C++ function that catches
 * std::exception.
 */
void PRELABEL_CALL DBSync(int32_t ignored1, prelabel_db_handle handle, int32_t ignored2);
void PRELABEL_CALL Ex_F_PreEtiqueta(int32_t ignored, uint32_t modal);
void PRELABEL_CALL LibExit(void);

/* The entry points' types, for the addresses dlsym returns. */
typedef void(PRELABEL_CALL *prelabel_DBSync_fn)(int32_t ignored1, prelabel_db_handle handle, int32_t ignored2);
typedef void(PRELABEL_CALL *prelabel_Ex_F_PreEtiqueta_fn)(int32_t ignored, uint32_t modal);
typedef void(PRELABEL_CALL *prelabel_LibExit_fn)(void);

/*
 * The plant database (libprelabel-hostdb.so.1, linked by `pkg-config --libs
 * prelabel`): for a host without an engine connection of its own. These functions
 * use the platform's ordinary C convention and may be called from any thread.
 *
 * prelabel_hostdb_open: opens a session on a plant database, logged in as `user`
 *   (NULL: OPERADOR), with the host's packages (KORVA.PKG_KORVA, ...) on it: a
 *   database file, ":memory:" (a private database that ends with the session), or a
 *   PostgreSQL server's database ("postgresql://..."; the server needs the orafce
 *   extension). A database without the host's objects gets them, and the demo plant
 *   when `demo` is not zero (as prelabel-host --demo); a demo plant opened on a later
 *   day has its dates moved to today. `demo` zero refuses a database file that does
 *   not exist instead of creating one. Returns the handle for DBSync, or NULL.
 * prelabel_hostdb_execute: runs one statement written in Oracle's dialect on a
 *   session opened here (DML, an anonymous block, a query whose rows are dropped),
 *   committed at once. Returns 0, or -1. The statement runs as written: put into it
 *   no text a user typed that the host has not checked.
 * prelabel_hostdb_close: closes a session this library opened; call it after
 *   LibExit. NULL or an unknown handle is ignored.
 * prelabel_hostdb_error: the message of the last failure on this thread (UTF-8),
 *   valid until the next call; "" when the last call succeeded.
 */
prelabel_db_handle prelabel_hostdb_open(const char *database, const char *user, int demo);
int prelabel_hostdb_execute(prelabel_db_handle session, const char *statement);
void prelabel_hostdb_close(prelabel_db_handle session);
const char *prelabel_hostdb_error(void);

#ifdef __cplusplus
}
#endif

#endif /* PRELABEL_H */

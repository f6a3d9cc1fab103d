#pragma once

#include "platform/db/connection.h"

// Start, binding and end of the module inside its host.
namespace lifecycle {

// Runs the library start once, on the first call into the library.
void ensureStarted();
bool started();

// The server's and the local clock (days) differ by more than three hours.
bool clocksDiffer(double server, double local);

void DBSync(platform::db::Connection::Handle handle);
void Ex_F_PreEtiqueta(bool modal);
void LibExit();

}  // namespace lifecycle

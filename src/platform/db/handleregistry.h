#pragma once

// Internal to platform/db: the live connections of this engine, by handle.

#include <memory>

#include "platform/db/connection.h"

namespace platform::db::handles {

// A new handle, never given out before in this process (so a stale handle can never
// name a later connection).
Connection::Handle add(const std::shared_ptr<Connection>& connection);
void remove(Connection::Handle handle);
// The connection, or none when the handle is unknown or its connection is gone.
std::shared_ptr<Connection> find(Connection::Handle handle);

}  // namespace platform::db::handles

#include "platform/db/handleregistry.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <random>

namespace platform::db::handles {

namespace {
// Handles start at a random place, so a stray number the host passes is almost never a
// live handle; they are spaced like aligned pointers and never null.
std::uintptr_t randomBase() {
    std::random_device device;
    const std::uintptr_t high = device();
    return (high << 16 | 0x1000000u) & ~std::uintptr_t{0xF};
}

struct Registry {
    std::mutex mutex;
    std::uintptr_t lastId = 0;
    const std::uintptr_t base = randomBase();
    std::map<Connection::Handle, std::weak_ptr<Connection>> live;
};

// Never destroyed: a host may keep a connection in static storage, and its destructor
// runs after this file's statics would have gone.
Registry& registry() {
    static Registry& r = *new Registry;
    return r;
}
}  // namespace

Connection::Handle add(const std::shared_ptr<Connection>& connection) {
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    auto* handle = reinterpret_cast<Connection::Handle>(r.base + ++r.lastId * 16);
    r.live.emplace(handle, connection);
    return handle;
}

void remove(Connection::Handle handle) {
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    r.live.erase(handle);
}

std::shared_ptr<Connection> find(Connection::Handle handle) {
    Registry& r = registry();
    std::lock_guard guard(r.mutex);
    const auto it = r.live.find(handle);
    return it == r.live.end() ? nullptr : it->second.lock();
}

}  // namespace platform::db::handles

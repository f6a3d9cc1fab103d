#pragma once

#include "platform/core/exceptions.h"

namespace platform::db {

// Where the storage, not the statement, kept the database from doing its work: the
// operator's message must say so rather than blame a statement or a missing object.
enum class StorageFault { None, DiskFull, ReadOnly, Locked };

// An error of the database engine; the message is the database's own text.
class DatabaseError : public platform::Exception {
public:
    explicit DatabaseError(QString message, StorageFault fault = StorageFault::None)
        : Exception(std::move(message)), fault_(fault) {}
    StorageFault storageFault() const noexcept { return fault_; }

private:
    StorageFault fault_;
};

}  // namespace platform::db

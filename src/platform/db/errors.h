#pragma once

#include "platform/core/exceptions.h"

namespace platform::db {

// An error of the database engine; the message is the database's own text.
class DatabaseError : public platform::Exception {
public:
    using Exception::Exception;
};

}  // namespace platform::db

#pragma once

// Internal to platform/db: what ALTER SESSION and SET ROLE ask of either engine.

#include <QString>

#include "platform/db/dialect.h"

namespace platform::db {

// ALTER SESSION SET COMMIT_WAIT: whether a commit waits until its changes are on the
// disk. Without waiting the database stays whole after a crash, but a power failure may
// lose the last commits. Raises Oracle's error for other options and values.
bool commitWaits(const dialect::Translation& t);

// An error text of SET ROLE with the role's password masked.
QString withoutPassword(QString message, const QString& password);

}  // namespace platform::db

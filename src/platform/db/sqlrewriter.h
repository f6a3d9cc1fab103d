#pragma once

// Internal to platform/db: rewrites one Oracle statement or expression into an engine's text.

#include <QString>
#include <QStringList>
#include <span>

#include "platform/db/dialect.h"
#include "platform/db/sqltokenizer.h"

namespace platform::db::dialect {

// Parameters are numbered by their position in `parameters`, which the statements of
// one block share, so one list of values serves all of them.
// With `columnTypes`, the statement's select list is typed (see typeSelectList).
struct Target;

QString rewrite(std::span<const Token> tokens, const Catalog& catalog, QStringList& parameters, const Target& target,
                std::vector<std::optional<ColumnType>>* columnTypes = nullptr);

}  // namespace platform::db::dialect

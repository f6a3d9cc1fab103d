#pragma once

// Statements of a run: each made on the run's alias for its text, bound, run and freed.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/core/variant.h"
#include "platform/db/fieldtype.h"

namespace platform::db {
class Query;
}

struct Bind {
    QString name;
    platform::db::FieldType type;
    platform::Variant value;
};
using Binds = std::vector<Bind>;

// Types and values the statement's parameters; binds the statement does not name are
// left out, so one list can serve the statements of a block.
void bindAll(platform::db::Query& query, const Binds& binds);

// Runs the statement (given as its lines) and returns the rows it changed.
qint64 runStatement(const QString& alias, const QStringList& lines, const Binds& binds = {});

// Runs the statements of one step of a label in one transaction, so that the label waits
// for the disk once rather than once per statement. What is stored is what committing each
// on its own would store: a statement that fails is undone alone (blocks are atomic), and
// those before it are still committed before the error goes on.
void committedTogether(const QString& alias, const std::function<void()>& statements);

// A value that stands for nothing when it is 0, as the box record keeps it.
platform::Variant nullWhenZero(double value);
// A request's variant read as a number; Null stays Null.
platform::Variant numberOrNull(const platform::Variant& value);

#pragma once

// Internal to platform/db: a connection's prepared statements, kept for the next run
// of the same text.

#include <QString>
#include <cstddef>
#include <list>

#include "platform/db/resultreader.h"
#include "platform/db/sqlitestatement.h"
#include "platform/db/textmap.h"

namespace platform::db {

class SqliteDb;

// The least recently used statement goes first when the cache is full. A statement is
// lent for one run and comes back reset, its bindings cleared. While it is lent, a
// nested run of the same text (a routine called from inside the statement) gets a
// statement of its own. Not thread-safe: the connection's lock covers it.
class StatementCache {
    struct Entry;
    using Entries = std::list<Entry>;
    struct Entry {
        Entry(SqliteDb& db, const QString& text) : sql(text), statement(db, text) {}
        QString sql;
        SqliteStatement statement;
        ResultColumns columns;
        bool lent = false;
        bool retired = false;  // in retired_: finalized when it comes back
        Entries::iterator self;
    };

public:
    // One run of a statement; gives it back when it goes.
    class Lease {
    public:
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SqliteStatement& statement() const { return entry_.statement; }
        ResultColumns& columns() const { return entry_.columns; }

    private:
        friend class StatementCache;
        Lease(StatementCache& cache, Entry& entry) : cache_(cache), entry_(entry) {}
        StatementCache& cache_;
        Entry& entry_;
    };

    StatementCache(SqliteDb& db, std::size_t capacity);
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // Raises the engine's error when the text does not compile.
    Lease take(const QString& sql);
    // Finalizes every statement; one that is lent goes when it comes back. Needed before
    // the connection closes.
    void clear();

private:
    // A new statement, lent, at the front of `list`.
    Entry& prepare(Entries& list, const QString& sql);
    void giveBack(Entry& entry);

    SqliteDb& db_;
    std::size_t capacity_;
    Entries entries_;  // most recently used first
    TextMap<Entries::iterator> index_;
    Entries retired_;
};

}  // namespace platform::db

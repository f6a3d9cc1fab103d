#include "platform/db/statementcache.h"

namespace platform::db {

StatementCache::Lease::~Lease() { cache_.giveBack(entry_); }

StatementCache::StatementCache(SqliteDb& db, std::size_t capacity) : db_(db), capacity_(capacity) {}

StatementCache::Lease StatementCache::take(const QString& sql) {
    // The same text as the last run's, held in the same buffer (a cached translation's):
    // no need to hash it. The entry's copy keeps the buffer alive, so it is that text.
    if (!entries_.empty()) {
        Entry& last = entries_.front();
        if (!last.lent && last.sql.constData() == sql.constData() && last.sql.size() == sql.size()) {
            last.lent = true;
            return Lease(*this, last);
        }
    }
    if (const auto found = index_.find(sql); found != index_.end()) {
        const Entries::iterator it = found->second;
        if (it->lent) {
            Entry& own = prepare(retired_, sql);
            own.retired = true;
            return Lease(*this, own);
        }
        entries_.splice(entries_.begin(), entries_, it);
        it->lent = true;
        return Lease(*this, *it);
    }
    Entry& entry = prepare(entries_, sql);
    index_.emplace(sql, entry.self);
    // The oldest statements that are not running go.
    for (auto it = entries_.end(); entries_.size() > capacity_ && it != entries_.begin();) {
        --it;
        if (it->lent) continue;
        index_.erase(it->sql);
        it = entries_.erase(it);
    }
    return Lease(*this, entry);
}

void StatementCache::clear() {
    index_.clear();
    for (auto it = entries_.begin(); it != entries_.end();) {
        const auto next = std::next(it);
        if (it->lent) {
            it->retired = true;
            retired_.splice(retired_.begin(), entries_, it);
        }
        it = next;
    }
    entries_.clear();
}

StatementCache::Entry& StatementCache::prepare(Entries& list, const QString& sql) {
    Entry& entry = list.emplace_front(db_, sql);
    entry.self = list.begin();
    entry.lent = true;
    return entry;
}

void StatementCache::giveBack(Entry& entry) {
    entry.statement.reset();
    entry.lent = false;
    if (entry.retired) retired_.erase(entry.self);
}

}  // namespace platform::db

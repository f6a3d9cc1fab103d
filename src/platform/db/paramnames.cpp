#include <QStringList>
#include <mutex>

#include "platform/db/errors.h"
#include "platform/db/param.h"
#include "platform/db/sqltokenizer.h"
#include "platform/db/textmap.h"

namespace platform::db {

namespace {

QStringList scanParameterNames(const QString& sql) {
    QStringList names;
    std::vector<dialect::Token> tokens;
    try {
        tokens = dialect::tokenize(sql);
    } catch (const DatabaseError&) {
        return names;  // the statement fails with the reason when it runs
    }
    for (const dialect::Token& t : tokens) {
        if (t.kind == dialect::Token::Kind::Parameter && !names.contains(t.text, Qt::CaseInsensitive)) names << t.text;
    }
    return names;
}

// Statements are made afresh for each run (a label's dozen statements, every label), and
// tokenizing a text costs more than running its cached translation; texts built with
// values inside would grow the table without end, hence the limit.
struct KnownNames {
    static constexpr std::size_t kLimit = 1000;
    std::mutex mutex;
    TextMap<QStringList> byText;
};

KnownNames& knownNames() {
    static KnownNames& known = *new KnownNames;  // never destroyed: queries may outlive statics
    return known;
}

}  // namespace

QStringList parseParameterNames(const QString& sql) {
    KnownNames& known = knownNames();
    {
        std::lock_guard guard(known.mutex);
        if (const auto it = known.byText.find(sql); it != known.byText.end()) return it->second;
    }
    QStringList names = scanParameterNames(sql);
    std::lock_guard guard(known.mutex);
    if (known.byText.size() >= KnownNames::kLimit) known.byText.clear();
    known.byText.emplace(sql, names);
    return names;
}

}  // namespace platform::db

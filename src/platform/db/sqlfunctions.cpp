#include "platform/db/sqlfunctions.h"

#include <sqlite3.h>

#include "platform/db/sqlitedb.h"
#include "platform/db/sqlvalue.h"

namespace platform::db {

namespace {

struct Context {
    SqliteDb* db;
    SqlFunction function;
};

void call(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* context = static_cast<Context*>(sqlite3_user_data(ctx));
    try {
        RoutineArgs args;
        args.reserve(static_cast<size_t>(argc));
        for (int i = 0; i < argc; ++i) args.push_back(fromSqlite(argv[i]));
        setResult(ctx, context->function(args));
    } catch (const std::exception& e) {
        context->db->park(std::current_exception());
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        context->db->park(std::current_exception());
        sqlite3_result_error(ctx, "unknown error in a host routine", -1);
    }
}

void destroy(void* context) { delete static_cast<Context*>(context); }

}  // namespace

void registerSqlFunction(SqliteDb& db, const QString& name, int argumentCount, SqlFunction function) {
    auto* context = new Context{&db, std::move(function)};
    // Arguments and results may carry the date mark (subtype).
#ifdef SQLITE_RESULT_SUBTYPE
    const int flags = SQLITE_UTF8 | SQLITE_SUBTYPE | SQLITE_RESULT_SUBTYPE;
#else
    const int flags = SQLITE_UTF8 | SQLITE_SUBTYPE;
#endif
    // On failure SQLite calls destroy itself.
    if (sqlite3_create_function_v2(db.handle(), name.toUtf8().constData(), argumentCount, flags,
                                   context, call, nullptr, nullptr, destroy) != SQLITE_OK) {
        db.raise();
    }
}

}  // namespace platform::db

// A repeated statement straight on SQLite (prepared once, re-bound) against the same
// statement in the Oracle dialect through Connection::execute (translation cached).
// Prints the ratio connection / SQLite of processor time per statement; the target is at
// most 1.3, and 2 for the sum of 100,000 weights. Run with --benchmark_repetitions=5 for
// medians; repetitions run interleaved at random unless told otherwise, so that a load
// that comes and goes on a shared machine weighs on both sides of a ratio.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "platform/core/variant.h"
#include "platform/db/connection.h"
#include "connectionstatements.h"
#include "ratioreporter.h"

namespace {

using platform::Variant;
using platform::db::Connection;

constexpr int kFamilies = 10;
using bench::kProducts;

const char* const kSchema[] = {
    "CREATE TABLE korva_pcp__familia (id_familia INTEGER PRIMARY KEY, descricao TEXT)",
    "CREATE TABLE korva_ven__produto (sequencial_produto INTEGER PRIMARY KEY, codigo_produto TEXT, "
    "descricao TEXT, id_familia INTEGER, peso_padrao REAL)",
    "CREATE TABLE korva_pcp__pre_etiqueta (id_pre_etiqueta INTEGER PRIMARY KEY, sequencial_produto INTEGER, "
    "pecas INTEGER, data_criacao DATE)",
};

const char* const kSqliteSelect =
    "SELECT p.codigo_produto, p.descricao, f.descricao familia, p.peso_padrao "
    "FROM korva_ven__produto p, korva_pcp__familia f "
    "WHERE f.id_familia = p.id_familia AND p.sequencial_produto = ?1";
const char* const kSqliteInsert =
    "INSERT INTO korva_pcp__pre_etiqueta (id_pre_etiqueta, sequencial_produto, pecas) VALUES (?1, ?2, ?3)";

void fill(const std::function<void(const char*)>& exec) {
    for (const char* sql : kSchema) exec(sql);
    for (int f = 1; f <= kFamilies; ++f) {
        exec(QStringLiteral("INSERT INTO korva_pcp__familia VALUES (%1, 'Familia %1')").arg(f).toUtf8().constData());
    }
    for (int p = 1; p <= kProducts; ++p) {
        exec(QStringLiteral("INSERT INTO korva_ven__produto VALUES (%1, 'P%1', 'Produto %1', %2, 20.5)")
                 .arg(p)
                 .arg(p % kFamilies + 1)
                 .toUtf8()
                 .constData());
    }
}

struct RawDb {
    explicit RawDb(const char* path = ":memory:", bool filled = true) {
        sqlite3_open(path, &db);
        if (filled) fill([this](const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); });
    }
    ~RawDb() { sqlite3_close(db); }
    sqlite3_stmt* prepare(const char* sql) const {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        return stmt;
    }
    sqlite3* db = nullptr;
};

// The same work as the connection's result set, done as a careful hand-written loop
// would do it: every value of every row read into a Variant.
std::vector<std::vector<Variant>> readRows(sqlite3_stmt* stmt) {
    std::vector<std::vector<Variant>> rows;
    const int count = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<Variant>& row = rows.emplace_back();
        row.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER: row.emplace_back(static_cast<qint64>(sqlite3_column_int64(stmt, i))); break;
            case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(stmt, i)); break;
            case SQLITE_TEXT:
                row.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                                   sqlite3_column_bytes(stmt, i)));
                break;
            default: row.push_back(Variant::null());
            }
        }
    }
    sqlite3_reset(stmt);
    return rows;
}

std::shared_ptr<Connection> openConnection() {
    auto connection = Connection::open(QStringLiteral(":memory:"));
    for (const char* schema : {"korva_pcp", "korva_ven"}) connection->registerSchema(QString::fromLatin1(schema));
    fill([&](const char* sql) { connection->execute(QString::fromUtf8(sql)); });
    return connection;
}

void select_sqlite(benchmark::State& state) {
    RawDb raw;
    sqlite3_stmt* stmt = raw.prepare(kSqliteSelect);
    int product = 0;
    for (auto _ : state) {
        sqlite3_bind_double(stmt, 1, static_cast<double>(product++ % kProducts + 1));
        benchmark::DoNotOptimize(readRows(stmt));
    }
    sqlite3_finalize(stmt);
}

void select_connection(benchmark::State& state) {
    const auto connection = openConnection();
    bench::selectThroughConnection(state, *connection);
}

void insert_sqlite(benchmark::State& state) {
    RawDb raw;
    sqlite3_stmt* stmt = raw.prepare(kSqliteInsert);
    qint64 id = 0;
    for (auto _ : state) {
        sqlite3_bind_double(stmt, 1, static_cast<double>(++id));
        sqlite3_bind_double(stmt, 2, static_cast<double>(id % kProducts + 1));
        sqlite3_bind_int64(stmt, 3, 12);
        benchmark::DoNotOptimize(sqlite3_step(stmt));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}

// A fresh database for each run: its keys start from 1.
void insert_connection(benchmark::State& state) {
    const auto connection = openConnection();
    qint64 id = 0;
    bench::insertThroughConnection(state, *connection, [&id] { return ++id; });
}

// 100,000 weights with three decimals in a database file, summed straight on SQLite and
// through the connection; the target for this one is at most 2.
const char* const kSqliteSum = "SELECT SUM(peso) FROM korva_pcp__pesagem";

struct WeightsFile {
    WeightsFile() {
        RawDb raw(path.toUtf8().constData(), false);
        sqlite3_exec(raw.db,
                     "CREATE TABLE korva_pcp__pesagem (peso NUMBER(10,3));"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                     "INSERT INTO korva_pcp__pesagem SELECT (i % 40000) / 1000.0 + 0.125 FROM n",
                     nullptr, nullptr, nullptr);
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("weights.db"));
};

void sum_sqlite(benchmark::State& state) {
    const WeightsFile file;
    const RawDb raw(file.path.toUtf8().constData(), false);
    sqlite3_stmt* stmt = raw.prepare(kSqliteSum);
    for (auto _ : state) benchmark::DoNotOptimize(readRows(stmt));
    sqlite3_finalize(stmt);
}

void sum_connection(benchmark::State& state) {
    const WeightsFile file;
    const auto connection = Connection::open(file.path);
    connection->registerSchema(QStringLiteral("korva_pcp"));
    const QString sql = QStringLiteral("SELECT SUM(peso) FROM korva_pcp.pesagem");
    for (auto _ : state) benchmark::DoNotOptimize(connection->execute(sql));
}

BENCHMARK(select_sqlite);
BENCHMARK(select_connection);
BENCHMARK(insert_sqlite);
BENCHMARK(insert_connection);
BENCHMARK(sum_sqlite);
BENCHMARK(sum_connection);

}  // namespace

int main(int argc, char** argv) {
    // The flags given come after the default, so they win.
    std::vector<char*> args(argv, argv + argc);
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleaved);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter({"select", "insert", "sum"}, "sqlite", "connection", {{"sum", 2.0}}, true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// A repeated statement straight on PostgreSQL through libpq (prepared once, run with new
// values) against the same statement in the Oracle dialect through Connection::execute
// on the server engine. Prints the ratio connection / libpq per statement; the target is
// at most 1.3.
//
// The server: PRELABEL_TEST_POSTGRES when set, else a private one started with the
// tests' fixture script (Unix socket only) and stopped at the end.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QUrl>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "platform/core/variant.h"
#include "platform/db/connection.h"
#include "connectionstatements.h"
#include "ratioreporter.h"

namespace {

using platform::Variant;
using platform::db::Connection;

using bench::kProducts;

// Sent as one string through run(). Product p belongs to family p % 10 + 1, so 9 goes to family 10
// and 10 to family 1, and the join finds one row for each key from 1 to 200.
const char* const kSchema =
    "CREATE SCHEMA korva_pcp; CREATE SCHEMA korva_ven;"
    "CREATE TABLE korva_pcp.familia (id_familia numeric(9) PRIMARY KEY, descricao varchar(40));"
    "CREATE TABLE korva_ven.produto (sequencial_produto numeric(9) PRIMARY KEY, codigo_produto varchar(20), "
    "descricao varchar(40), id_familia numeric(9), peso_padrao numeric(10,3));"
    "CREATE TABLE korva_pcp.pre_etiqueta (id_pre_etiqueta numeric(12) PRIMARY KEY, sequencial_produto numeric(9), "
    "pecas numeric(5), data_criacao timestamp(0));"
    "INSERT INTO korva_pcp.familia SELECT f, 'Familia ' || f FROM generate_series(1, 10) f;"
    "INSERT INTO korva_ven.produto SELECT p, 'P' || p, 'Produto ' || p, p % 10 + 1, 20.5 FROM generate_series(1, 200) p";

const char* const kServerSelect =
    "SELECT p.codigo_produto, p.descricao, f.descricao familia, p.peso_padrao "
    "FROM korva_ven.produto p, korva_pcp.familia f "
    "WHERE f.id_familia = p.id_familia AND p.sequencial_produto = $1";
// data_criacao is left out and stays null; the id is the primary key, so each run of the statement
// needs a new one.
const char* const kServerInsert =
    "INSERT INTO korva_pcp.pre_etiqueta (id_pre_etiqueta, sequencial_produto, pecas) VALUES ($1, $2, $3)";

using Conn = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Ownership is taken before the status check, since libpq hands back an object to be finished even
// when connecting fails.
Conn connect(const QString& uri) {
    Conn conn(PQconnectdb(uri.toUtf8().constData()), &PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
    return conn;
}

// For a string of several statements libpq stops at the first error and returns the last result,
// so one check covers them all. Both statuses count as success because a statement may or may not
// return rows.
void run(PGconn* conn, const QString& sql) {
    const Result result(PQexec(conn, sql.toUtf8().constData()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(conn));
}

// Only the path changes; the host and user given in the query part of the address stay as they
// were.
QString withDatabase(const QString& uri, const QString& database) {
    QUrl url(uri);
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

// The server and a database of the benchmark's own on it, for the whole run.
class BenchServer {
public:
    // Order matters: the server must run before the maintenance connection opens, and the database
    // must exist before the schema goes in. The process id in the directory and database names
    // keeps runs at the same time on one machine apart.
    BenchServer() {
        QString server = qEnvironmentVariable("PRELABEL_TEST_POSTGRES");
        if (server.isEmpty()) {
            dir_ = QStringLiteral("/tmp/prelabel-bench-pg-%1").arg(getpid());
            fixture(QStringLiteral("start"));
            server = QStringLiteral("postgresql:///prelabel?host=%1&user=postgres").arg(dir_);
        }
        maintenance_ = server;
        const QString name = QStringLiteral("prelabel_bench_%1").arg(getpid());
        // A separate connection to the server's original database, as PostgreSQL cannot drop the
        // database a session is connected to.
        const Conn maintenance = connect(server);
        run(maintenance.get(), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        run(maintenance.get(), QStringLiteral("CREATE DATABASE %1").arg(name));
        uri = withDatabase(server, name);
        run(connect(uri).get(), QString::fromLatin1(kSchema));
        name_ = name;
    }
    ~BenchServer() {
        try {
            // FORCE ends sessions still open on the database, which would otherwise make the drop
            // fail. The catch below matters too: an exception leaving a destructor would end the
            // program.
            run(connect(maintenance_).get(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        } catch (const std::exception&) {
            // A database left behind goes with the benchmark's own server.
        }
        // An empty dir_ means the server came from the environment variable, so it is left
        // running.
        if (dir_.isEmpty()) return;
        fixture(QStringLiteral("stop"));
        QDir(dir_).removeRecursively();
    }

    QString uri;

private:
    void fixture(const QString& command) const {
        // Waits for the script to end, so the constructor connects only after the start command
        // has returned.
        QProcess::execute(QStringLiteral("bash"), {QStringLiteral(PRELABEL_POSTGRES_FIXTURE), command, dir_});
    }

    QString dir_, maintenance_, name_;
};

// Lives until the program exits, when its destructor drops the database.
BenchServer& server() {
    static BenchServer s;
    return s;
}

// The same work as the connection's result set, done as a careful hand-written loop
// would do it: every value of every row read into a Variant.
std::vector<std::vector<Variant>> readRows(PGresult* result) {
    std::vector<std::vector<Variant>> rows;
    const int columns = PQnfields(result);
    for (int r = 0; r < PQntuples(result); ++r) {
        std::vector<Variant>& row = rows.emplace_back();
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            // Must come before reading the value: libpq gives an empty string for a null, which
            // would turn into 0 or an empty text.
            if (PQgetisnull(result, r, c)) {
                row.push_back(Variant::null());
            } else if (PQftype(result, c) == 1700) {
                // Values arrive as text, so a weight of "20.500" becomes the number 20.5.
                row.emplace_back(QByteArray(PQgetvalue(result, r, c)).toDouble());
            } else {
                row.emplace_back(QString::fromUtf8(PQgetvalue(result, r, c), PQgetlength(result, r, c)));
            }
        }
    }
    return rows;
}

constexpr Oid kNumeric = 1700;

// Naming the parameter types spares the server from inferring them. The statement belongs to this
// connection and goes with it.
void prepare(PGconn* conn, const char* name, const char* sql, const std::vector<Oid>& types) {
    const Result result(PQprepare(conn, name, sql, static_cast<int>(types.size()), types.data()), &PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) throw std::runtime_error(PQerrorMessage(conn));
}

// Each call opens a new connection, so the benchmarks share no session; both schemas named in the
// statements are registered on it.
std::shared_ptr<Connection> openConnection() {
    auto connection = Connection::open(server().uri);
    for (const char* schema : {"korva_pcp", "korva_ven"}) connection->registerSchema(QString::fromLatin1(schema));
    return connection;
}

void select_libpq(benchmark::State& state) {
    const Conn conn = connect(server().uri);
    prepare(conn.get(), "select", kServerSelect, {kNumeric});
    int product = 0;
    for (auto _ : state) {
        // Walks the products from 1 to kProducts and starts over. The named QByteArray must
        // outlive the call, because values holds just a pointer into it.
        const QByteArray value = QByteArray::number(product++ % kProducts + 1);
        const char* values[] = {value.constData()};
        // The null lengths and formats mean text parameters, and the last 0 asks for text results,
        // which readRows expects.
        const Result result(PQexecPrepared(conn.get(), "select", 1, values, nullptr, nullptr, 0), &PQclear);
        benchmark::DoNotOptimize(readRows(result.get()));
    }
}

void select_connection(benchmark::State& state) {
    const auto connection = openConnection();
    bench::selectThroughConnection(state, *connection);
}

// Keys never used before in the run, whichever benchmark and repetition takes them.
qint64 nextKey() {
    // One counter for both insert benchmarks, since they fill the same table and a repeated key
    // would break its primary key.
    static qint64 key = 0;
    return ++key;
}

void insert_libpq(benchmark::State& state) {
    const Conn conn = connect(server().uri);
    prepare(conn.get(), "insert", kServerInsert, {kNumeric, kNumeric, kNumeric});
    for (auto _ : state) {
        // Taken once per pass, so that the key and the product derived from it come from the same
        // number.
        const qint64 id = nextKey();
        const QByteArray key = QByteArray::number(id);
        const QByteArray product = QByteArray::number(id % kProducts + 1);
        const char* values[] = {key.constData(), product.constData(), "12"};
        // Outside a transaction block, so each insert commits on its own and the commit is part of
        // the measured time.
        const Result result(PQexecPrepared(conn.get(), "insert", 3, values, nullptr, nullptr, 0), &PQclear);
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
    }
}

void insert_connection(benchmark::State& state) {
    const auto connection = openConnection();
    bench::insertThroughConnection(state, *connection, nextKey);
}

// The function names are also the keys the reporter looks up: statement, underscore, then "libpq"
// or "connection". Renaming one drops its ratio line.
BENCHMARK(select_libpq);
BENCHMARK(select_connection);
BENCHMARK(insert_libpq);
BENCHMARK(insert_connection);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Starts the server and creates the schema here, so that the first benchmark does not pay for
    // it.
    server();
    RatioReporter reporter({"select", "insert"}, "libpq", "connection");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

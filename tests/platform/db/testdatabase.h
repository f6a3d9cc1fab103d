#pragma once

// A small Oracle-like schema on a real engine connection, shared by the engine's tests.

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "testserver.h"

namespace testdb {

// Opens `path` (":memory:" by default, a file path or a server URI), registers the
// schemas korva, korva_pcp and korva_ven and creates the tables the tests use (and DUAL
// on the embedded engine; the server's is orafce's).
std::shared_ptr<platform::db::Connection> openSample(const QString& path = QStringLiteral(":memory:"));

// The engines a parameterised suite runs on, and their names in the tests' names.
inline auto allEngines() {
    return ::testing::Values(platform::db::Engine::Embedded, platform::db::Engine::PostgreSQL);
}
std::string engineName(const ::testing::TestParamInfo<platform::db::Engine>& info);

// A test run on each engine; the server's is skipped when the test run started no server.
class EngineTest : public ::testing::TestWithParam<platform::db::Engine> {
protected:
    void SetUp() override;
};

// The sample on one engine: in memory (or in a file of its own, when another session
// must open it too) on the embedded engine, in a database of its own on the server, where
// the sample's host routines are server functions (korva.pkg_korva.get_empresa gives 7,
// korva.pkg_erro.mensagem_erro(t) gives 'traduzido: ' || t).
class Sample {
public:
    enum class Storage { Memory, File };
    // `serverRoutines`: statements creating a test's own server functions.
    explicit Sample(platform::db::Engine engine, Storage storage = Storage::Memory,
                    const char* serverRoutines = nullptr);

    bool onServer() const { return server_ != nullptr; }
    // Another session on the same database, with the sample's schemas.
    std::shared_ptr<platform::db::Connection> openAnother() const;

    std::shared_ptr<platform::db::Connection> db;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ServerDatabase> server_;
};

// Lots 1..count named "lote <id>", weighing id * 1.5.
void addLotes(platform::db::Connection& connection, int count);

// The first column of the first row (Unassigned when there is no row).
platform::Variant scalar(platform::db::Connection& connection, const QString& sql,
                         const std::vector<platform::db::BindValue>& params = {});

}  // namespace testdb

// Skips a server case when the test run started no server.
#define SKIP_WITHOUT_ENGINE(engine)                                                        \
    if ((engine) == platform::db::Engine::PostgreSQL && testdb::serverUri().isEmpty())     \
    GTEST_SKIP() << "PRELABEL_TEST_POSTGRES is not set"

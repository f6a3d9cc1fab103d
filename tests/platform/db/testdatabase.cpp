#include "testdatabase.h"

using namespace platform;
using namespace platform::db;

namespace testdb {

namespace {

const char* const kSchemas[] = {"korva", "korva_pcp", "korva_ven"};

const char* const kServerRoutines =
    "CREATE FUNCTION korva.pkg_korva__get_empresa() RETURNS numeric LANGUAGE sql AS 'SELECT 7';"
    "CREATE FUNCTION korva.pkg_erro__mensagem_erro(t text) RETURNS text LANGUAGE sql AS "
    "$$SELECT 'traduzido: ' || t$$";

std::shared_ptr<Connection> withSchemas(std::shared_ptr<Connection> connection) {
    for (const char* schema : kSchemas) connection->registerSchema(QString::fromLatin1(schema));
    return connection;
}

}  // namespace

std::shared_ptr<Connection> openSample(const QString& path) {
    auto connection = withSchemas(Connection::open(path));
    if (connection->engine() == Engine::Embedded) {
        connection->execute(QStringLiteral("CREATE TABLE dual (dummy VARCHAR2(1))"));
        connection->execute(QStringLiteral("INSERT INTO dual (dummy) VALUES ('X')"));
    }
    const char* const statements[] = {
        "CREATE TABLE korva_ven.produto (id NUMBER(9), descricao VARCHAR2(40))",
        "CREATE TABLE korva_pcp.lote (id NUMBER(9), id_produto NUMBER(9), nome VARCHAR2(30), "
        "peso NUMBER(10,3), data_criacao DATE, data_anterior DATE)",
        "CREATE TABLE korva.korva_session (name VARCHAR2(60), c_value VARCHAR2(200), n_value NUMBER)",
    };
    for (const char* sql : statements) connection->execute(QString::fromLatin1(sql));
    return connection;
}

std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Embedded ? "Embedded" : "Server";
}

void EngineTest::SetUp() { SKIP_WITHOUT_ENGINE(GetParam()); }

Sample::Sample(Engine engine, Storage storage, const char* serverRoutines) {
    if (engine == Engine::PostgreSQL) {
        server_ = std::make_unique<ServerDatabase>();
        server_->run(QString::fromLatin1(kServerRoutines));
        if (serverRoutines) server_->run(QString::fromLatin1(serverRoutines));
        db = openSample(server_->uri());
        return;
    }
    if (storage == Storage::File) dir_ = std::make_unique<QTemporaryDir>();
    db = openSample(dir_ ? dir_->filePath(QStringLiteral("host.db")) : QStringLiteral(":memory:"));
    db->registerFunction(QStringLiteral("korva.pkg_korva.get_empresa"),
                         [](Connection&, const RoutineArgs&) { return Variant(7); });
    db->registerFunction(QStringLiteral("korva.pkg_erro.mensagem_erro"), [](Connection&, const RoutineArgs& args) {
        return Variant(QStringLiteral("traduzido: ") + args.at(0).toText());
    });
}

std::shared_ptr<Connection> Sample::openAnother() const { return withSchemas(Connection::open(db->path())); }

void addLotes(Connection& connection, int count) {
    for (int id = 1; id <= count; ++id) {
        connection.execute(QStringLiteral("INSERT INTO korva_pcp.lote (id, nome, peso) VALUES (:id, :nome, :peso)"),
                           {{QStringLiteral("id"), ftInteger, id},
                            {QStringLiteral("nome"), ftString, QStringLiteral("lote %1").arg(id)},
                            {QStringLiteral("peso"), ftFloat, id * 1.5}});
    }
}

Variant scalar(Connection& connection, const QString& sql, const std::vector<BindValue>& params) {
    const ResultSet result = connection.execute(sql, params);
    if (result.rows.empty()) return {};
    return result.rows.front().front();
}

}  // namespace testdb

#include "testdatabase.h"

using namespace platform;
using namespace platform::db;

namespace testdb {

std::shared_ptr<Connection> openSample(const QString& path) {
    auto connection = Connection::open(path);
    for (const char* schema : {"korva", "korva_pcp", "korva_ven"}) {
        connection->registerSchema(QString::fromLatin1(schema));
    }
    const char* const statements[] = {
        "CREATE TABLE dual (dummy VARCHAR2(1))",
        "INSERT INTO dual (dummy) VALUES ('X')",
        "CREATE TABLE korva_ven.produto (id NUMBER(9), descricao VARCHAR2(40))",
        "CREATE TABLE korva_pcp.lote (id NUMBER(9), id_produto NUMBER(9), nome VARCHAR2(30), "
        "peso NUMBER(10,3), data_criacao DATE, data_anterior DATE)",
        "CREATE TABLE korva.korva_session (name VARCHAR2(60), c_value VARCHAR2(200), n_value NUMBER)",
    };
    for (const char* sql : statements) connection->execute(QString::fromLatin1(sql));
    return connection;
}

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

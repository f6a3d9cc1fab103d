#include "hostdb/demo.h"
#include "hostdb/demoplant.h"
#include "hostdb/rows.h"
#include "platform/db/connection.h"

namespace hostdb::internal {

using platform::Variant;
using namespace platform::db;
using namespace hostdb::demo;

namespace {

const Variant kNull = Variant::null();
const char* const kConveyorSupplier = "ESTEIRAS AUTOMÁTICAS DO SUL";

struct DemoUser {
    QString name;
    std::vector<double> lines;
    int noInsert, noUpdate, noDelete;
};

}  // namespace

void seedLines(Connection& connection, const QString& user)
{
    insertRows(connection, QStringLiteral("korva_pcp.linha_producao"),
               {QStringLiteral("id_linha_producao"), QStringLiteral("codigo_empresa"),
                QStringLiteral("descricao"), QStringLiteral("ativa"),
                QStringLiteral("utiliza_esteira_automatizada"),
                QStringLiteral("codigo_almoxarifado_producao"),
                QStringLiteral("fornecedor_esteira_automat"),
                QStringLiteral("id_layout_pre_etq_produto"),
                QStringLiteral("id_layout_pre_etq_quantidade"), QStringLiteral("informar_qtde_pecas"),
                QStringLiteral("utiliza_pre_etq_quantidade"),
                QStringLiteral("pre_etiqueta_qtd_produtos"),
                QStringLiteral("pre_etiqueta_idalfanumerico"),
                QStringLiteral("pre_etiqueta_id_tabela_pcp"), QStringLiteral("codigo_fabrica"),
                QStringLiteral("tipo_processo")},
               {{kLineConveyor, kCompany, "DESOSSA - ESTEIRA 1", 1, 1, 1.0, kConveyorSupplier,
                 kLayoutProduct, kLayoutQuantity, 0, 1, 0, 1, 0, kFactoryCodeConveyor, "D"},
                {kLinePieces, kCompany, "CORTES ESPECIAIS - ESTEIRA 2", 1, 1, 1.0, kConveyorSupplier,
                 kLayoutProduct, kNull, 1, 0, 1, 0, 1, kFactoryCodePieces, "M"},
                {kLineManual, kOtherCompany, "EMBALAGEM MANUAL", 1, 0, 2.0, kNull, kNull, kNull, 0, 0,
                 0, 0, 0, kNull, "T"},
                {kLineOrders, kCompany, "EMBALAGEM - ESTEIRA 3", 1, 1, 1.0, kConveyorSupplier,
                 kLayoutProduct, kNull, 0, 0, 0, 0, 1, 15, "M"}});

    std::vector<DemoUser> users{{user, {kLineConveyor, kLinePieces, kLineManual, kLineOrders}, 0, 0, 1}};
    const QString supervisor = QString::fromLatin1(kSupervisor);
    if (users.front().name != supervisor)
        users.push_back({supervisor, {kLineConveyor, kLinePieces, kLineOrders}, 0, 0, 0});
    std::vector<Row> assignments, rights;
    for (const DemoUser& u : users) {
        for (const double line : u.lines) assignments.push_back({u.name, line});
        rights.push_back({u.name, u.noInsert, u.noUpdate, u.noDelete});
    }
    insertRows(connection, QStringLiteral("korva_pcp.usuario_linha_producao"),
               {QStringLiteral("usuario"), QStringLiteral("id_linha_producao")}, assignments);
    insertRows(connection, QStringLiteral("korva.direito_usuario"),
               {QStringLiteral("usuario"), QStringLiteral("no_insert"), QStringLiteral("no_update"),
                QStringLiteral("no_delete")},
               rights);

    insertRows(connection, QStringLiteral("korva_pcp.parametro_balanca"),
               {QStringLiteral("id_parametro_balanca"), QStringLiteral("codigo_empresa"),
                QStringLiteral("estacao"), QStringLiteral("resolucao_impressora_zebra")},
               {{1.0, kCompany, kStation203, "1"},
                {2.0, kCompany, kStation300, "2"},
                {3.0, kCompany, kStation600, "3"}});
}

}  // namespace hostdb::internal

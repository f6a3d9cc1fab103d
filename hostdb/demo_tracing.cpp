#include "hostdb/demo.h"
#include "hostdb/demoplant.h"
#include "hostdb/rows.h"
#include "platform/db/connection.h"

namespace hostdb::internal {

using platform::DateTime;
using platform::Variant;
using namespace platform::db;
using namespace hostdb::demo;

namespace {

const Variant kNull = Variant::null();
constexpr double kHindquarter = 1013;  // the raw material, piece type "TRASEIRO"
constexpr double kHindquarterWeight = 100;
constexpr double kReturned = 50;
constexpr double kPaleta = 1007;
constexpr double kReceived = 500;
constexpr double kFraldinhaBoxes = 10;

// A box on an order or a reception item; only what validation reads.
struct Box {
    double product;
    double weight;
    int pieces;
    Variant programme;
    Variant item;
    Variant tracedItem;
    Variant receptionItem;  // set for the box that brought the raw material in
};

void storeBoxes(Connection& connection, DateTime day, const std::vector<Box>& boxes)
{
    std::vector<Row> rows;
    for (const Box& b : boxes) {
        const double id = nextId(connection, QStringLiteral("korva_pcp.sq_lote_entrada"));
        rows.push_back({id, QStringLiteral("T%1").arg(id), day, b.product, b.weight, b.pieces, b.programme,
                        b.item, b.tracedItem, b.receptionItem, 0, 1});
    }
    insertRows(connection, QStringLiteral("korva_pcp.lote_entrada"),
               {QStringLiteral("id_lote_entrada"), QStringLiteral("numero_caixa"),
                QStringLiteral("data_producao"), QStringLiteral("sequencial_produto"), QStringLiteral("peso"),
                QStringLiteral("quantidade"), QStringLiteral("id_tabela_pcp"),
                QStringLiteral("id_item_tabela_pcp"), QStringLiteral("id_rastreio_origem"),
                QStringLiteral("id_item_recepcao_produto"), QStringLiteral("cancelado"),
                QStringLiteral("producao")},
               rows);
}

// The conveyor line debones hindquarters: the heads give its cuts their pieces, and
// part of their weight went back to stock.
void seedDeboning(Connection& connection)
{
    insertRows(connection, QStringLiteral("korva_pcp.ordem_producao"),
               {QStringLiteral("id_ordem_producao"), QStringLiteral("id_tabela_pcp"),
                QStringLiteral("sequencial_produto"), QStringLiteral("quantidade")},
               {{kOrderDeboning, kProgrammeConveyorToday, kHindquarter, kDeboningHeads * kHindquarterWeight}});
    std::vector<Row> weighings;
    for (int i = 1; i <= kDeboningHeads; ++i)
        weighings.push_back({8030.0 + i, kOrderDeboning, kHindquarter, kHindquarterWeight});
    insertRows(connection, QStringLiteral("korva_pec.pesagem_desossa"),
               {QStringLiteral("id_pesagem_desossa"), QStringLiteral("id_ordem_producao"),
                QStringLiteral("sequencial_produto"), QStringLiteral("peso")},
               weighings);
    insertRows(connection, QStringLiteral("korva_pec.entrada_desossa_retorno"),
               {QStringLiteral("id_entrada_desossa_retorno"), QStringLiteral("id_ordem_producao"),
                QStringLiteral("peso_retorno")},
               {{1.0, kOrderDeboning, kReturned}});
    // Picanha and alcatra come from the hindquarter.
    insertRows(connection, QStringLiteral("korva_pcp.grupo_materia_prima"),
               {QStringLiteral("sequencial_produto"), QStringLiteral("id_grupo")}, {{kHindquarter, 11.0}});
}

// Today's slaughter: carcasses for the internal market, classified for export or not.
void seedSlaughter(Connection& connection, DateTime today)
{
    insertRows(connection, QStringLiteral("korva_pec.destino_abate"),
               {QStringLiteral("id_destino_abate"), QStringLiteral("descricao"),
                QStringLiteral("modelo_rastreabilidade"), QStringLiteral("mercado_interno"),
                QStringLiteral("tipo_destino")},
               {{1.0, "MERCADO INTERNO", "N", 1, "D"}});
    insertRows(connection, QStringLiteral("korva_pec.ordem_compra_gado"),
               {QStringLiteral("id_ordem_compra_gado"), QStringLiteral("data_abate"),
                QStringLiteral("codigo_empresa")},
               {{1.0, today, kCompany}});
    insertRows(connection, QStringLiteral("korva_pec.lote_abate"),
               {QStringLiteral("id_lote_abate"), QStringLiteral("id_ordem_compra_gado")}, {{1.0, 1.0}});
    std::vector<Row> carcasses, records;
    for (int i = 1; i <= kSlaughterCarcasses; ++i) {
        carcasses.push_back({static_cast<double>(i), 1.0, 250.0 + i});
        records.push_back({static_cast<double>(i), today, kCompany, 1.0, static_cast<double>(i),
                           i % 2 ? "EX" : "NR"});
    }
    insertRows(connection, QStringLiteral("korva_pec.carcaca_pesagem"),
               {QStringLiteral("id_carcaca_pesagem"), QStringLiteral("id_lote_abate"), QStringLiteral("peso")},
               carcasses);
    insertRows(connection, QStringLiteral("korva_pec.registro_abate"),
               {QStringLiteral("id_registro_abate"), QStringLiteral("data_abate"),
                QStringLiteral("codigo_empresa"), QStringLiteral("id_lote_abate"),
                QStringLiteral("id_carcaca_pesagem"), QStringLiteral("resultado_classificacao")},
               records);
}

// A small item of a generic order, one box short of its quantity with tolerance.
void seedGenericItem(Connection& connection, DateTime today)
{
    insertRows(connection, QStringLiteral("korva_pcp.item_tabela_pcp"),
               {QStringLiteral("id_item_tabela_pcp"), QStringLiteral("id_tabela_pcp"),
                QStringLiteral("sequencial_produto"), QStringLiteral("quantidade_produzir"),
                QStringLiteral("tipo_unidade_medida"), QStringLiteral("situacao"),
                QStringLiteral("quantidade_produzida"), QStringLiteral("tolerancia"),
                QStringLiteral("fator_rastreabilidade_desossa")},
               {{kItemGeneric, 502.0, kPaleta, 40.0, "P", "A", 0.0, 5.0, 1.0}});
    storeBoxes(connection, today, {{kPaleta, 25.0, 1, 502.0, kItemGeneric, kNull, kNull}});
}

// Yesterday's reception of hindquarters (weighed) and fraldinha (in boxes), and what
// yesterday's programme made of them.
void seedReception(Connection& connection, DateTime today)
{
    const DateTime yesterday(today.days() - 1);
    insertRows(connection, QStringLiteral("korva_ven.recepcao_produto"),
               {QStringLiteral("id_recepcao_produto"), QStringLiteral("data_recepcao"),
                QStringLiteral("tipo_certificado"), QStringLiteral("certificado_sanitario")},
               {{kReception, yesterday, "GTA", "GTA-123456"}});
    insertRows(connection, QStringLiteral("korva_pcp.recepcao_item_rastreado"),
               {QStringLiteral("id_recepcao_item_rastreado"), QStringLiteral("id_recepcao_produto"),
                QStringLiteral("sequencial_produto"), QStringLiteral("ignorar_recepcao"), QStringLiteral("sif"),
                QStringLiteral("lote")},
               {{kTracedItemKg, kReception, kHindquarter, 0, "1234", "L-0701"},
                {kTracedItemUnits, kReception, kProductFraldinha, 0, "1234", "L-0702"}});
    const double produced = (kReceived - kTracedBalance) / 2;
    storeBoxes(connection, yesterday,
               {{kHindquarter, kReceived, 5, kNull, kNull, kTracedItemKg, 1.0},
                {kProductPicanha, produced, 10, kProgrammeConveyorYesterday, 5111.0, kTracedItemKg, kNull},
                {kProductPicanha, produced, 10, kProgrammeConveyorYesterday, 5111.0, kTracedItemKg, kNull},
                {kProductFraldinha, kFraldinhaBoxes, 1, kNull, kNull, kTracedItemUnits, 2.0},
                {kProductFraldinha, kFraldinhaBoxes * 2, 2, kProgrammeConveyorYesterday, kNull, kTracedItemUnits,
                 kNull}});
}

}  // namespace

void seedTracing(Connection& connection, DateTime today)
{
    seedDeboning(connection);
    seedSlaughter(connection, today);
    seedGenericItem(connection, today);
    seedReception(connection, today);
}

}  // namespace hostdb::internal

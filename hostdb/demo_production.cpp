#include <QDate>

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
const QString kTerminal = QString::fromLatin1(kStation203);

DateTime at(DateTime day, double hours) { return DateTime(day.days() + hours / 24.0); }

// Programmes per line, family and day (0 = today, -1 = yesterday); closed ones ended
// yesterday evening.
struct Programme {
    double id;
    int company;
    double line;
    double family;
    int day;
    int priority;
    bool closed;
};
constexpr Programme kProgrammes[] = {
    {kProgrammeConveyorToday, kCompany, kLineConveyor, kFamilyHindquarter, 0, 1, false},
    {502, kCompany, kLineConveyor, kFamilyForequarter, 0, 2, false},
    {kProgrammePiecesToday, kCompany, kLinePieces, kFamilyHindquarter, 0, 1, false},
    {kProgrammeOffalToday, kCompany, kLinePieces, kFamilyOffal, 0, 2, false},
    {kProgrammeOrdersToday, kCompany, kLineOrders, kFamilyForequarter, 0, 1, false},
    {kProgrammeConveyorYesterday, kCompany, kLineConveyor, kFamilyHindquarter, -1, 1, true},
    {512, kCompany, kLinePieces, kFamilyOffal, -1, 1, true},
    {521, kOtherCompany, kLineManual, kFamilyForequarter, 0, 1, false},
};

// Items: quantity in kg for unit "P" (weight), in boxes for "C".
struct Item {
    double id;
    double programme;
    double product;
    double quantity;
    const char* unit;
    const char* state;
};
constexpr Item kItems[] = {
    {5011, kProgrammeConveyorToday, kProductPicanha, 1000, "P", "A"},
    {5012, kProgrammeConveyorToday, kProductAlcatra, 500, "P", "A"},
    {5013, kProgrammeConveyorToday, kProductFraldinha, 50, "C", "A"},
    {5021, 502, 1006, 750, "P", "A"},
    {5022, 502, 1008, 40, "C", "A"},
    {5031, kProgrammePiecesToday, 1003, 600, "P", "A"},
    {5032, kProgrammePiecesToday, 1004, 360, "P", "A"},
    {5041, kProgrammeOffalToday, kProductFigado, 30, "C", "A"},
    {5042, kProgrammeOffalToday, kProductLingua, 240, "P", "A"},
    {5051, kProgrammeOrdersToday, 1006, 400, "P", "A"},
    {5052, kProgrammeOrdersToday, 1008, 30, "C", "A"},
    {5111, kProgrammeConveyorYesterday, kProductPicanha, 800, "P", "C"},
    {5121, 512, 1011, 20, "C", "C"},
    {5211, 521, 1009, 300, "P", "A"},
};

// Pre-labels printed yesterday and this morning; a consumed one has its box stored.
struct PreLabel {
    int day;
    double hours;
    double product;
    double family;
    double line;
    int pieces;  // 0: none
    bool byOrder;  // printed in order mode, which stores the order's programme
    double programme;
    double item;
    double weight;  // of the stored box; 0: not consumed
};
constexpr PreLabel kPreLabels[] = {
    {-1, 9.10, kProductPicanha, kFamilyHindquarter, kLineConveyor, 0, false, kProgrammeConveyorYesterday, 5111, 20.150},
    {-1, 9.15, kProductPicanha, kFamilyHindquarter, kLineConveyor, 0, false, kProgrammeConveyorYesterday, 5111, 19.870},
    {-1, 9.20, kProductPicanha, kFamilyHindquarter, kLineConveyor, 0, false, kProgrammeConveyorYesterday, 5111, 0},
    {0, 7.50, kProductAlcatra, kFamilyHindquarter, kLineConveyor, 0, false, kProgrammeConveyorToday, 5012, 25.400},
    {0, 7.55, kProductAlcatra, kFamilyHindquarter, kLineConveyor, 0, false, kProgrammeConveyorToday, 5012, 0},
    {0, 7.70, kProductFigado, kFamilyOffal, kLinePieces, 12, true, kProgrammeOffalToday, 5041, 0},
    {0, 7.75, kProductFigado, kFamilyOffal, kLinePieces, 12, true, kProgrammeOffalToday, 5041, 0},
};

double lotNumber(DateTime day) { return day.date().toString(QStringLiteral("yyyyMMdd")).toDouble(); }

void seedProgrammes(Connection& connection, DateTime today)
{
    std::vector<Row> programmes, items;
    for (const Programme& p : kProgrammes) {
        const DateTime day(today.days() + p.day);
        programmes.push_back({p.id, p.company, p.line, p.family, day, at(day, -6),
                              p.closed ? Variant(at(day, 18)) : kNull, p.priority});
    }
    for (const Item& i : kItems)
        items.push_back({i.id, i.programme, i.product, i.quantity, i.unit, i.state, 0.0, 5.0, 1.0, kNull});
    insertRows(connection, QStringLiteral("korva_pcp.tabela_pcp"),
               {QStringLiteral("id_tabela_pcp"), QStringLiteral("codigo_empresa"),
                QStringLiteral("id_linha_producao"), QStringLiteral("id_familia"),
                QStringLiteral("data_programacao"), QStringLiteral("data_criacao"),
                QStringLiteral("data_encerramento"), QStringLiteral("prioridade")},
               programmes);
    insertRows(connection, QStringLiteral("korva_pcp.item_tabela_pcp"),
               {QStringLiteral("id_item_tabela_pcp"), QStringLiteral("id_tabela_pcp"),
                QStringLiteral("sequencial_produto"), QStringLiteral("quantidade_produzir"),
                QStringLiteral("tipo_unidade_medida"), QStringLiteral("situacao"),
                QStringLiteral("quantidade_produzida"), QStringLiteral("tolerancia"),
                QStringLiteral("fator_rastreabilidade_desossa"), QStringLiteral("id_ordem_venda")},
               items);
    insertRows(connection, QStringLiteral("korva_pcp.ordem_producao"),
               {QStringLiteral("id_ordem_producao"), QStringLiteral("id_tabela_pcp"),
                QStringLiteral("sequencial_produto"), QStringLiteral("quantidade")},
               {{kOrderContrafile, kProgrammePiecesToday, 1003.0, 600.0},
                {kOrderFigado, kProgrammeOffalToday, kProductFigado, 30.0},
                {kOrderAcem, kProgrammeOrdersToday, 1006.0, 400.0},
                {kOrderPeito, kProgrammeOrdersToday, 1008.0, 30.0}});
    // Production control started the conveyor line's programme this morning.
    insertRows(connection, QStringLiteral("korva_pcp.historico_horas_tabela_pcp"),
               {QStringLiteral("id_historico_horas_tabela_pcp"), QStringLiteral("id_tabela_pcp"),
                QStringLiteral("data_inicio"), QStringLiteral("data_fim")},
               {{1.0, kProgrammeConveyorToday, at(today, 6), kNull}});
    const DateTime yesterday(today.days() - 1);
    insertRows(connection, QStringLiteral("korva_pcp.parametro_lote"),
               {QStringLiteral("id_parametro_lote"), QStringLiteral("numero_lote"),
                QStringLiteral("codigo_empresa"), QStringLiteral("data_lote")},
               {{1.0, lotNumber(yesterday), kCompany, yesterday}, {2.0, lotNumber(today), kCompany, today}});
}

// Piece rows of the piece-mode line: yesterday's for liver, today's for tongue.
void seedPieceRows(Connection& connection, DateTime today)
{
    const QString sequence = QStringLiteral("korva_pcp.sq_produto_pecas");
    const DateTime yesterday(today.days() - 1);
    insertRows(connection, QStringLiteral("korva_pcp.produto_pecas"),
               {QStringLiteral("id_produto_pecas"), QStringLiteral("sequencial_produto"),
                QStringLiteral("quantidade_pecas"), QStringLiteral("quantidade_etiquetas"),
                QStringLiteral("data_programacao")},
               {{nextId(connection, sequence), kProductFigado, 12, 3, yesterday},
                {nextId(connection, sequence), kProductFigado, 10, 2, yesterday},
                {nextId(connection, sequence), kProductLingua, 8, 4, today}});
}

QString alphanumericId(Connection& connection, double id)
{
    const ResultSet result = connection.execute(
        QStringLiteral("SELECT korva_pcp.sequence_alphanumerico(:p_sequencia, 7) sequencia FROM dual"),
        {{QStringLiteral("p_sequencia"), ftFloat, id}});
    return result.rows.front().front().toText();
}

// The box of a consumed pre-label, numbered as the conveyor line numbers its boxes.
double storeBox(Connection& connection, const PreLabel& p, DateTime day, DateTime madeAt)
{
    const double id = nextId(connection, QStringLiteral("korva_pcp.sq_lote_entrada"));
    const qint64 number = connection.nextValue(QStringLiteral("korva_pcp.sq_numero_caixa"));
    const QString boxNumber = QStringLiteral("%1%2")
                                  .arg(number, 8, 10, QLatin1Char('0'))
                                  .arg(kFactoryCodeConveyor, 3, 10, QLatin1Char('0'));
    insertRows(connection, QStringLiteral("korva_pcp.lote_entrada"),
               {QStringLiteral("id_lote_entrada"), QStringLiteral("numero_caixa"),
                QStringLiteral("data_producao"), QStringLiteral("sequencial_produto"), QStringLiteral("peso"),
                QStringLiteral("tipo_movimento"), QStringLiteral("especie_movimento"),
                QStringLiteral("id_parametro_lote"), QStringLiteral("data_validade"),
                QStringLiteral("quantidade"), QStringLiteral("tara_total"), QStringLiteral("reimpressao"),
                QStringLiteral("producao"), QStringLiteral("reprocessamento"),
                QStringLiteral("tara_embalagem"), QStringLiteral("tara_caixa"),
                QStringLiteral("id_tabela_pcp"), QStringLiteral("id_idioma"),
                QStringLiteral("id_item_tabela_pcp"), QStringLiteral("data_impressa"),
                QStringLiteral("id_linha_producao"), QStringLiteral("nome_terminal"),
                QStringLiteral("codigo_sif"), QStringLiteral("segunda_via"), QStringLiteral("cancelado"),
                QStringLiteral("codigo_almoxarifado")},
               {{id, boxNumber, day, p.product, p.weight, 1.0, "E", p.day == 0 ? 2.0 : 1.0,
                 DateTime(day.days() + 30), 1, 0.850, 0, 1, 0, 0.150, 0.700, p.programme,
                 kLanguagePortuguese, p.item, madeAt, p.line, kTerminal, kCompanySif, 0, 0, 1.0}});
    return id;
}

void seedPreLabels(Connection& connection, const QString& user, DateTime today)
{
    for (const PreLabel& p : kPreLabels) {
        const DateTime day(today.days() + p.day);
        const DateTime madeAt = at(day, p.hours);
        const double id = nextId(connection, QStringLiteral("korva_pcp.sq_pre_etiqueta"));
        const Variant alpha = p.line == kLineConveyor ? Variant(alphanumericId(connection, id)) : kNull;
        const Variant pieces = p.pieces > 0 ? Variant(p.pieces) : kNull;
        insertRows(connection, QStringLiteral("korva_pcp.pre_etiqueta"),
                   {QStringLiteral("id_pre_etiqueta"), QStringLiteral("usuario_criacao"),
                    QStringLiteral("data_criacao"), QStringLiteral("sequencial_produto"),
                    QStringLiteral("id_familia_rendimento"), QStringLiteral("id_linha_producao"),
                    QStringLiteral("pecas"), QStringLiteral("quantidade_pecas"), QStringLiteral("id_alfa"),
                    QStringLiteral("id_tabela_pcp")},
                   {{id, user, madeAt, p.product, p.family, p.line, pieces, pieces, alpha,
                     p.byOrder ? Variant(p.programme) : kNull}});
        if (p.weight <= 0) continue;
        const double box = storeBox(connection, p, day, madeAt);
        const QString reading = QString::number(id) + QStringLiteral("%00%") +
                                QString::number(qRound(p.weight * 1000)) + QLatin1Char('g');
        insertRows(connection, QStringLiteral("korva_pcp.producao_automatica"),
                   {QStringLiteral("id_producao_automatica"), QStringLiteral("id_linha_producao"),
                    QStringLiteral("id_pre_etiqueta"), QStringLiteral("id_lote_entrada"),
                    QStringLiteral("data_producao"), QStringLiteral("data_criacao"),
                    QStringLiteral("usuario_criacao"), QStringLiteral("string_plc"),
                    QStringLiteral("mensagem_erro"), QStringLiteral("id_tabela_pcp"),
                    QStringLiteral("origem_automatica")},
                   {{nextId(connection, QStringLiteral("korva_pcp.sq_producao_automatica")), p.line, id,
                     box, day, DateTime(madeAt.days() + 0.01), user, reading,
                     "Gerado Lote Entrada (Saída de Produção)", p.programme, 0}});
    }
}

}  // namespace

void seedProduction(Connection& connection, const QString& user, DateTime today)
{
    seedProgrammes(connection, today);
    seedPieceRows(connection, today);
    seedPreLabels(connection, user, today);
}

}  // namespace hostdb::internal

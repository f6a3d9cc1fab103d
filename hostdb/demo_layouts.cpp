#include "hostdb/demo.h"
#include "hostdb/demoplant.h"
#include "hostdb/rows.h"
#include "hostdb/zpl.h"
#include "platform/db/connection.h"

namespace hostdb::internal {

using platform::Variant;
using namespace platform::db;
using namespace hostdb::demo;
using Kind = ZplElement::Kind;

namespace {

// The product's description in the label's language, as UTF-16 hexadecimal digits.
const char* const kDescriptionInLanguage =
    "       (SELECT pp.descricao_unicode\n"
    "          FROM korva_ven.produto_pcp pp\n"
    "         WHERE pp.sequencial_produto = pr.sequencial_produto\n"
    "           AND pp.id_idioma = :ID_IDIOMA) descricao_idioma,\n";

// Product pre-label: the request carries the pre-label number as the box number.
const QString kProductSql = QStringLiteral(
    "SELECT TO_CHAR(pe.id_pre_etiqueta) numero_caixa,\n"
    "       pr.codigo_produto,\n"
    "       pr.descricao,\n") + QString::fromLatin1(kDescriptionInLanguage) + QStringLiteral(
    "       TRIM(TO_CHAR(pr.peso_liquido, '990.000')) peso_liquido,\n"
    "       NVL(pe.quantidade_pecas, 0) pecas,\n"
    "       TO_CHAR(SYSDATE, 'DD/MM/YYYY') data_producao,\n"
    "       TO_CHAR(SYSDATE + NVL(pr.dias_validade, 0), 'DD/MM/YYYY') data_validade,\n"
    "       pe.id_alfa,\n"
    "       e.razao_social empresa,\n"
    "       e.sif\n"
    "  FROM korva_pcp.pre_etiqueta pe,\n"
    "       korva_ven.produto pr,\n"
    "       korva_pcp.linha_producao lp,\n"
    "       korva_fis.empresa e\n"
    " WHERE pr.sequencial_produto = pe.sequencial_produto\n"
    "   AND lp.id_linha_producao = pe.id_linha_producao\n"
    "   AND e.codigo_empresa = lp.codigo_empresa\n"
    "   AND pe.id_pre_etiqueta = TO_NUMBER(:NUMERO_CAIXA)");

// Quantity pre-label: the box number carries the pieces, the quantity the copies.
const QString kQuantitySql = QStringLiteral(
    "SELECT :NUMERO_CAIXA pecas,\n"
    "       TO_CHAR(:QUANTIDADE) quantidade,\n"
    "       e.razao_social empresa,\n"
    "       TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI') data_impressao\n"
    "  FROM korva_fis.empresa e\n"
    " WHERE e.codigo_empresa = :CODIGO_EMPRESA");

// Production box label: weights, dates, pieces and lot come from the request.
const QString kBoxSql = QStringLiteral(
    "SELECT :NUMERO_CAIXA numero_caixa,\n"
    "       pr.codigo_produto,\n"
    "       pr.descricao,\n") + QString::fromLatin1(kDescriptionInLanguage) + QStringLiteral(
    "       TRIM(TO_CHAR(:PESO_LIQUIDO, '990.000')) peso_liquido,\n"
    "       TRIM(TO_CHAR(:PESO_BRUTO, '990.000')) peso_bruto,\n"
    "       TO_CHAR(:QUANTIDADE) pecas,\n"
    "       TO_CHAR(:DATA_PRODUCAO, 'DD/MM/YYYY') data_producao,\n"
    "       TO_CHAR(:DATA_VALIDADE, 'DD/MM/YYYY') data_validade,\n"
    "       TO_CHAR(:NUMERO_LOTE) lote,\n"
    "       e.razao_social empresa,\n"
    "       e.sif\n"
    "  FROM korva_ven.produto pr,\n"
    "       korva_fis.empresa e\n"
    " WHERE pr.codigo_produto = :CODIGO_PRODUTO\n"
    "   AND e.codigo_empresa = :CODIGO_EMPRESA");

const char* const kOlderSql =
    "SELECT l.numero_caixa, pr.codigo_produto, pr.descricao, l.peso, l.data_producao\n"
    "  FROM korva_pcp.lote_entrada l,\n"
    "       korva_ven.produto pr\n"
    " WHERE pr.sequencial_produto = l.sequencial_produto\n"
    "   AND l.numero_caixa = :NUMERO_CAIXA";

// Labels of 100 x 70 mm.
constexpr int kWidth = 800;
constexpr int kLength = 560;
const ZplElement kFrame{Kind::Frame, 10, 10, 540, 780, {}};

// What product and box labels share: company, product and its description in the
// label's language, production and expiry dates, the box number as a barcode.
std::vector<ZplElement> productElements(const QString& company)
{
    return {kFrame,
            {Kind::Text, 30, 30, 30, 28, company},
            {Kind::Text, 30, 110, 50, 46, QStringLiteral("<<CODIGO_PRODUTO>>")},
            {Kind::Text, 250, 110, 34, 30, QStringLiteral("<<DESCRICAO>>")},
            {Kind::Text, 250, 150, 26, 24, QStringLiteral("<<UNICODE DESCRICAO_IDIOMA>>")},
            {Kind::Text, 30, 280, 26, 26, QStringLiteral("PRODUÇÃO: <<DATA_PRODUCAO>>")},
            {Kind::Text, 420, 280, 26, 26, QStringLiteral("VALIDADE: <<DATA_VALIDADE>>")},
            {Kind::Barcode, 30, 370, 120, 2, QStringLiteral("<<NUMERO_CAIXA>>")}};
}

ZplLabel productLabel()
{
    ZplLabel label{kWidth, kLength, productElements(QStringLiteral("<<EMPRESA>>")), {}};
    label.elements.insert(label.elements.end(),
                          {{Kind::Text, 30, 70, 22, 22, QStringLiteral("SIF <<SIF>>")},
                           {Kind::Text, 30, 200, 28, 28, QStringLiteral("PESO LÍQUIDO: <<PESO_LIQUIDO>> KG")},
                           {Kind::Text, 30, 240, 28, 28, QStringLiteral("PEÇAS: <<PECAS>>")},
                           {Kind::Text, 30, 320, 24, 24, QStringLiteral("<<ID_ALFA>>")}});
    return label;
}

ZplLabel quantityLabel()
{
    return {kWidth, kLength,
            {kFrame,
             {Kind::Text, 30, 30, 30, 28, QStringLiteral("<<EMPRESA>>")},
             {Kind::Text, 30, 90, 40, 36, QStringLiteral("PRÉ-ETIQUETA QUANTIDADE")},
             {Kind::Text, 30, 160, 120, 100, QStringLiteral("<<PECAS>> PÇ")},
             {Kind::Text, 30, 320, 24, 24, QStringLiteral("IMPRESSA EM <<DATA_IMPRESSAO>>")},
             {Kind::Barcode, 30, 370, 120, 2, QStringLiteral("<<PECAS>>")}},
            QStringLiteral("<<QUANTIDADE>>,0,1,Y")};
}

ZplLabel boxLabel()
{
    ZplLabel label{kWidth, kLength, productElements(QStringLiteral("<<EMPRESA>> - SIF <<SIF>>")), {}};
    label.elements.insert(label.elements.end(),
                          {{Kind::Text, 30, 200, 28, 28, QStringLiteral("PESO LÍQUIDO: <<PESO_LIQUIDO>> KG")},
                           {Kind::Text, 420, 200, 28, 28, QStringLiteral("PESO BRUTO: <<PESO_BRUTO>> KG")},
                           {Kind::Text, 30, 240, 28, 28, QStringLiteral("PEÇAS: <<PECAS>>   LOTE: <<LOTE>>")}});
    return label;
}

struct CurrentLayout {
    double id;
    const char* descricao;
    int ativo;
    QString sql;
    ZplLabel label;
};

void seedCurrentLayouts(Connection& connection)
{
    const CurrentLayout layouts[] = {
        {kLayoutProduct, "PRÉ-ETIQUETA PRODUTO", 1, kProductSql, productLabel()},
        {kLayoutQuantity, "PRÉ-ETIQUETA QUANTIDADE", 1, kQuantitySql, quantityLabel()},
        {kLayoutBox, "ETIQUETA CAIXA PRODUÇÃO", 1, kBoxSql, boxLabel()},
        {kLayoutInactive, "PRÉ-ETIQUETA PRODUTO (DESATIVADA)", 0, kProductSql, productLabel()},
    };
    std::vector<Row> rows;
    for (const CurrentLayout& l : layouts) {
        rows.push_back({l.id, l.descricao, kLanguagePortuguese, l.sql, l.ativo, 1,
                        zplProgram(l.label, ZplResolution::Dpi203),
                        zplProgram(l.label, ZplResolution::Dpi300),
                        zplProgram(l.label, ZplResolution::Dpi600), 0});
    }
    insertRows(connection, QStringLiteral("korva_ven.layout_exp"),
               {QStringLiteral("id_layout_exp"), QStringLiteral("descricao"), QStringLiteral("id_idioma"),
                QStringLiteral("sql"), QStringLiteral("ativo"), QStringLiteral("novo_layout"),
                QStringLiteral("layout_etiqueta"), QStringLiteral("layout_etiqueta_300dpi"),
                QStringLiteral("layout_etiqueta_600dpi"), QStringLiteral("qtde_utilizacao")},
               rows);
}

// The older layout writes one ZPL line per record: the box number padded in a
// fixed-width record, the rest in free records.
void seedOlderLayout(Connection& connection)
{
    const Variant none = Variant::null();
    insertRows(connection, QStringLiteral("korva_ven.layout_exp"),
               {QStringLiteral("id_layout_exp"), QStringLiteral("descricao"), QStringLiteral("prefixo"),
                QStringLiteral("extensao"), QStringLiteral("tipo"), QStringLiteral("id_idioma"),
                QStringLiteral("sql"), QStringLiteral("ativo"), QStringLiteral("novo_layout"),
                QStringLiteral("qtde_utilizacao")},
               {{kLayoutOlder, "ETIQUETA CAIXA (CAMPO A CAMPO)", "etiqueta_", "txt", "T",
                 kLanguagePortuguese, kOlderSql, 1, 0, 0}});
    insertRows(connection, QStringLiteral("korva_ven.layout_exp_registro"),
               {QStringLiteral("id_layout_exp_registro"), QStringLiteral("id_layout_exp"),
                QStringLiteral("ordem"), QStringLiteral("fixo"), QStringLiteral("descricao")},
               {{1051.0, kLayoutOlder, 1, 0, "INÍCIO"},
                {1052.0, kLayoutOlder, 2, 1, "NÚMERO DA CAIXA"},
                {1053.0, kLayoutOlder, 3, 0, "PRODUTO"},
                {1054.0, kLayoutOlder, 4, 0, "PESO E DATA"},
                {1055.0, kLayoutOlder, 5, 0, "FIM"}});
    insertRows(connection, QStringLiteral("korva_ven.layout_exp_campo"),
               {QStringLiteral("id_layout_exp_campo"), QStringLiteral("id_layout_exp_registro"),
                QStringLiteral("ordem"), QStringLiteral("tipo"), QStringLiteral("formato"),
                QStringLiteral("tamanho"), QStringLiteral("conteudo"), QStringLiteral("nome"),
                QStringLiteral("elimina_espaco_vazio")},
               {{10511.0, 1051.0, 1, "C", none, 3, "^XA", "INICIO", 0},
                {10521.0, 1052.0, 1, "C", none, 21, "^FO40,40^A0N,40,40^FD", "CAMPO", 0},
                {10522.0, 1052.0, 2, "V", none, 12, "NUMERO_CAIXA", "NUMERO CAIXA", 0},
                {10523.0, 1052.0, 3, "C", none, 3, "^FS", "FIM CAMPO", 0},
                {10531.0, 1053.0, 1, "C", none, 22, "^FO40,100^A0N,30,30^FD", "CAMPO", 0},
                {10532.0, 1053.0, 2, "V", none, 20, "CODIGO_PRODUTO", "CODIGO", 1},
                {10533.0, 1053.0, 3, "C", none, 3, " - ", "SEPARADOR", 0},
                {10534.0, 1053.0, 4, "V", none, 100, "DESCRICAO", "DESCRICAO", 1},
                {10535.0, 1053.0, 5, "C", none, 3, "^FS", "FIM CAMPO", 0},
                {10541.0, 1054.0, 1, "C", none, 22, "^FO40,150^A0N,30,30^FD", "CAMPO", 0},
                {10542.0, 1054.0, 2, "V", "990.000", 10, "PESO", "PESO", 1},
                {10543.0, 1054.0, 3, "C", none, 5, " KG  ", "UNIDADE", 0},
                {10544.0, 1054.0, 4, "V", "DD/MM/YYYY", 10, "DATA_PRODUCAO", "PRODUCAO", 1},
                {10545.0, 1054.0, 5, "C", none, 3, "^FS", "FIM CAMPO", 0},
                {10551.0, 1055.0, 1, "C", none, 3, "^XZ", "FIM", 0}});
}

}  // namespace

void seedLayouts(Connection& connection)
{
    seedCurrentLayouts(connection);
    seedOlderLayout(connection);
}

}  // namespace hostdb::internal

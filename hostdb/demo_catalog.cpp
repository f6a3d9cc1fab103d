#include <QBuffer>
#include <QImage>

#include "hostdb/demo.h"
#include "hostdb/demoplant.h"
#include "hostdb/rows.h"
#include "platform/db/connection.h"

namespace hostdb::internal {

using platform::Variant;
using namespace platform::db;
using namespace hostdb::demo;

namespace {

struct Product {
    double sequencial;
    const char* codigo;
    const char* descricao;
    double grupo;
    double pesoLiquido;
    const char* unidade;
    const char* tipoPeca;
    int diasValidade;
};

const Product kProducts[] = {
    {kProductPicanha, kProductPicanhaCode, "PICANHA BOVINA RESFRIADA", 11, 20.0, "KG", nullptr, 30},
    {kProductAlcatra, "10002", "ALCATRA COMPLETA RESFRIADA", 11, 25.0, "KG", nullptr, 30},
    {1003, "10003", "CONTRAFILÉ BOVINO RESFRIADO", 12, 22.5, "KG", nullptr, 30},
    {1004, "10004", "MAMINHA DE ALCATRA", 11, 18.0, "KG", nullptr, 30},
    {kProductFraldinha, "10005", "FRALDINHA BOVINA", 12, 12.0, "CX", nullptr, 30},
    {1006, "20001", "ACÉM BOVINO", 21, 25.0, "KG", nullptr, 45},
    {1007, "20002", "PALETA SEM OSSO", 21, 24.0, "KG", nullptr, 45},
    {1008, "20003", "PEITO BOVINO", 21, 20.0, "CX", nullptr, 45},
    {1009, "20004", "MÚSCULO DIANTEIRO", 21, 20.0, "KG", nullptr, 45},
    {kProductFigado, "30001", "FÍGADO BOVINO CONGELADO", 31, 15.0, "CX", nullptr, 365},
    {1011, "30002", "CORAÇÃO BOVINO CONGELADO", 31, 10.0, "CX", nullptr, 365},
    {kProductLingua, "30003", "LÍNGUA BOVINA CONGELADA", 31, 12.0, "KG", nullptr, 365},
    {1013, "90001", "TRASEIRO BOVINO COM OSSO", 90, 0.0, "KG", "TRASEIRO", 5},
};
static_assert(std::size(kProducts) == kProductCount);

constexpr double kRawMaterial = 1013;
constexpr double kWarehouse = 1;

struct Translation {
    double sequencial;
    const char* descricao;
};

const Translation kSpanish[] = {
    {kProductPicanha, "PICAÑA BOVINA REFRIGERADA"},
    {kProductAlcatra, "CADERA COMPLETA REFRIGERADA"},
    {kProductFigado, "HÍGADO BOVINO CONGELADO"},
};

double materialOf(double sequencial) { return 90000 + sequencial; }

Variant text(const char* value) { return value ? Variant(QString::fromUtf8(value)) : Variant::null(); }

// A text's UTF-16LE code units as hexadecimal digits ("AB" gives "41004200").
QString utf16Hex(const QString& value)
{
    QByteArray bytes;
    for (const QChar c : value) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// A small banner in the company's colours, stored as a Windows bitmap.
QByteArray demoLogo()
{
    QImage image(160, 60, QImage::Format_RGB32);
    image.fill(QColor(0x0A, 0x24, 0x6A));
    for (int y = 12; y < 48; ++y) {
        for (int x = 12; x < 148; ++x) {
            const bool stripe = (x / 8 + y / 8) % 2 == 0;
            image.setPixelColor(x, y, stripe ? QColor(0xC8, 0x10, 0x2E) : QColor(Qt::white));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

void seedCompanies(Connection& connection)
{
    insertRows(connection, QStringLiteral("korva_fis.empresa"),
               {QStringLiteral("codigo_empresa"), QStringLiteral("razao_social"),
                QStringLiteral("nome_fantasia"), QStringLiteral("sif")},
               {{kCompany, text(kCompanyName), "AÇORES", text(kCompanySif)},
                {kOtherCompany, text(kOtherCompanyName), "VALE", "1234"}});
    // Blobs travel as text whose characters are the bytes.
    connection.execute(
        QStringLiteral("UPDATE korva_fis.empresa SET logotipo = :logotipo WHERE codigo_empresa = :empresa"),
        {{QStringLiteral("logotipo"), ftBlob, QString::fromLatin1(demoLogo())},
         {QStringLiteral("empresa"), ftInteger, kCompany}});
    insertRows(connection, QStringLiteral("korva.empresas_permitidas"), {QStringLiteral("codigo_empresa")},
               {{kCompany}, {kOtherCompany}});
    insertRows(connection, QStringLiteral("korva_pcp.parametro_numero_etiqueta"),
               {QStringLiteral("codigo_empresa"), QStringLiteral("formato_numero_caixa"),
                QStringLiteral("imprime_empresa")},
               {{kCompany, "00000000", 1}, {kOtherCompany, "000000", 0}});
    insertRows(connection, QStringLiteral("korva_mat.parametro_materiais"),
               {QStringLiteral("codigo_empresa"), QStringLiteral("dias_futuros_estoque")},
               {{kCompany, 2}, {kOtherCompany, 0}});
    insertRows(connection, QStringLiteral("korva_mat.almoxarifado"),
               {QStringLiteral("codigo_almoxarifado"), QStringLiteral("codigo_empresa"),
                QStringLiteral("descricao")},
               {{kWarehouse, kCompany, "CÂMARA DE PRODUTO ACABADO"}, {2.0, kOtherCompany, "ESTOQUE GERAL"}});
}

void seedFamilies(Connection& connection)
{
    insertRows(connection, QStringLiteral("korva_pcp.familia"),
               {QStringLiteral("id_familia"), QStringLiteral("codigo_familia"), QStringLiteral("descricao")},
               {{kFamilyHindquarter, 10, "BOVINOS - CORTES DO TRASEIRO"},
                {kFamilyForequarter, 20, "BOVINOS - CORTES DO DIANTEIRO"},
                {kFamilyOffal, 30, "MIÚDOS BOVINOS"}});
    insertRows(connection, QStringLiteral("korva_pcp.grupo"),
               {QStringLiteral("id_grupo"), QStringLiteral("id_familia"), QStringLiteral("codigo_grupo"),
                QStringLiteral("descricao")},
               {{11.0, kFamilyHindquarter, 11, "PICANHA E ALCATRA"},
                {12.0, kFamilyHindquarter, 12, "LOMBO E FRALDA"},
                {21.0, kFamilyForequarter, 21, "DIANTEIRO"},
                {31.0, kFamilyOffal, 31, "MIÚDOS"},
                {90.0, Variant::null(), 90, "MATÉRIA-PRIMA"}});
    // Hindquarter cuts are yielded from the hindquarter: their yield is parameterised.
    insertRows(connection, QStringLiteral("korva_pcp.familia_materia_prima"),
               {QStringLiteral("id_familia"), QStringLiteral("codigo_material")},
               {{kFamilyHindquarter, materialOf(kRawMaterial)}});
    insertRows(connection, QStringLiteral("korva_pcp.parametros"),
               {QStringLiteral("id_parametros"), QStringLiteral("codigo_empresa")}, {{1.0, kCompany}});
    insertRows(connection, QStringLiteral("korva_pcp.parametros_produto_retorno"),
               {QStringLiteral("id_parametros"), QStringLiteral("sequencial_produto"),
                QStringLiteral("tipo_peca_retorno")},
               {{1.0, kProductPicanha, "TRASEIRO"}});
}

void seedProducts(Connection& connection)
{
    std::vector<Row> materials, products, descriptions;
    for (const Product& p : kProducts) {
        const QString descricao = QString::fromUtf8(p.descricao);
        materials.push_back({materialOf(p.sequencial), descricao, kWarehouse});
        products.push_back({p.sequencial, p.codigo, descricao, materialOf(p.sequencial), p.grupo,
                            kWarehouse, p.pesoLiquido, p.unidade, text(p.tipoPeca), p.diasValidade});
        descriptions.push_back({p.sequencial, kLanguagePortuguese, descricao, utf16Hex(descricao)});
    }
    for (const Translation& t : kSpanish) {
        const QString descricao = QString::fromUtf8(t.descricao);
        descriptions.push_back({t.sequencial, kLanguageSpanish, descricao, utf16Hex(descricao)});
    }
    insertRows(connection, QStringLiteral("korva_mat.material"),
               {QStringLiteral("codigo_material"), QStringLiteral("descricao"),
                QStringLiteral("codigo_almoxarifado")},
               materials);
    insertRows(connection, QStringLiteral("korva_ven.produto"),
               {QStringLiteral("sequencial_produto"), QStringLiteral("codigo_produto"),
                QStringLiteral("descricao"), QStringLiteral("codigo_material"), QStringLiteral("id_grupo"),
                QStringLiteral("codigo_almoxarifado"), QStringLiteral("peso_liquido"),
                QStringLiteral("codigo_unidade_medida"), QStringLiteral("tipo_peca"),
                QStringLiteral("dias_validade")},
               products);
    insertRows(connection, QStringLiteral("korva_ven.produto_pcp"),
               {QStringLiteral("sequencial_produto"), QStringLiteral("id_idioma"),
                QStringLiteral("descricao"), QStringLiteral("descricao_unicode")},
               descriptions);
}

}  // namespace

void seedCatalog(Connection& connection)
{
    seedCompanies(connection);
    seedFamilies(connection);
    seedProducts(connection);
}

}  // namespace hostdb::internal

/*
 * Gives the multi-station tests and the station program a common plant: opens it, fills it with
 * shelves and describes the box label a station prints. Shelves and labels use the same demo
 * product, so labels that update a shelf find places made for it. The box number can be read back
 * from the printed ZPL.
 */
#include "stations/stationplant.h"

#include <QRegularExpression>

#include "hostdb/demoplant.h"
#include "hostdb/hostdb.h"

namespace stations {

using platform::Variant;
using platform::db::ftFloat;

namespace demo = hostdb::demo;

namespace {

constexpr double kFirstShelf = 9001;

}  // namespace

std::shared_ptr<platform::db::Connection> openPlant(const QString& address) {
    hostdb::DemoOptions options;
    // The other functions use ids of the demo rows.
    options.seedDemo = true;
    return hostdb::isServerAddress(address) ? hostdb::openServer(address, options) : hostdb::openFile(address, options);
}

// Ids start from the same values on each call, so a second call on one plant would repeat them.
void addShelves(platform::db::Connection& plant, int shelves, int positions) {
    platform::db::Transaction transaction(plant);
    // Runs on across shelves while ordem restarts: two shelves of three positions get slots 1 to
    // 6.
    double slot = 0;
    for (int s = 0; s < shelves; ++s) {
        const double shelf = kFirstShelf + s;
        plant.execute(QStringLiteral("insert into korva_pcp.prateleira values (:id, :numero, :produto, 1)"),
                      {{QStringLiteral("id"), ftFloat, shelf},
                       {QStringLiteral("numero"), ftFloat, s + 1.0},
                       {QStringLiteral("produto"), ftFloat, demo::kProductPicanha}});
        for (int ordem = 1; ordem <= positions; ++ordem) {
            plant.execute(QStringLiteral("insert into korva_pcp.item_prateleira values (:id, :shelf, :ordem, null)"),
                          {{QStringLiteral("id"), ftFloat, ++slot},
                           {QStringLiteral("shelf"), ftFloat, shelf},
                           {QStringLiteral("ordem"), ftFloat, static_cast<double>(ordem)}});
        }
    }
    transaction.commit();
}

TEtiqueta boxLabel(const QString& station, quint16 port) {
    TEtiqueta e;
    e.geraLoteEntrada = true;
    e.geraProducaoAutomatica = true;
    e.PreEtiquetasLeitura = station;
    e.PreEtiquetaQtdePecas = 4;
    e.atualizaPrateleira = true;
    e.tipoPrateleira = QStringLiteral("P");
    e.imprimeTesteira = true;
    e.qtdEtiquetas = 1;
    e.idLayoutImpressao = demo::kLayoutBox;
    e.idLinhaProducao = demo::kLineConveyor;
    e.codigoEmpresa = Variant(demo::kCompany);
    e.idIdioma = Variant(demo::kLanguagePortuguese);
    e.sequencialProduto = demo::kProductPicanha;
    e.codigoProduto = QString::fromLatin1(demo::kProductPicanhaCode);
    e.pesoLiquido = 12.345L;
    e.pesoBruto = 13.1L;
    e.qtdPC = 4;
    e.numeroLote = 7;
    e.dataProducao = platform::DateTime::now();
    // Counted from the stored production date, not from a second reading of the clock, so the span
    // is exactly 30 days.
    e.dataValidade = platform::DateTime(e.dataProducao.days() + 30);
    e.nomeTerminal = station;
    e.portaImpressora = QStringLiteral("tcp://127.0.0.1:") + QString::number(port);
    return e;
}

// Takes the first Code 128 field whose data directly follows its ^BC command: ^BCN,80^FD123^FS
// gives 123. Without a match the result is empty.
QString printedBoxNumber(const QByteArray& zpl) {
    static const QRegularExpression barcode(QStringLiteral("\\^BC[^^]*\\^FD([^^]*)\\^FS"));
    return barcode.match(QString::fromUtf8(zpl)).captured(1);
}

}  // namespace stations

// The module prints one label of each demo layout through its worker to the virtual
// printer, at each printer resolution, and every label comes out drawn and scannable.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "barcodereader.h"
#include "generation/geraetiquetatesteira.h"
#include "labeldrawing.h"
#include "labels/enginesuite.h"
#include "labels/layoutdatabase.h"
#include "platform/core/datetime.h"
#include "platform/ui/backgroundwork.h"
#include "platform/ui/modal.h"
#include "printerlistener.h"

using platform::Variant;
using namespace virtualprinter;
namespace demo = hostdb::demo;

namespace {

// Runs this thread's event loop until the condition holds or 60 seconds have passed. The
// listener's labels arrive as this loop runs, so merely sleeping would not see them. The condition
// is evaluated once more at the end, so one fulfilled by the last round of events still counts.
bool eventually(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// One row serves both as the request and as the expectation: numeroCaixa is sent to the module and
// must also be the text scanned from the label, while copies is only compared with the drawing.
struct Printed {
    double layout;
    QString numeroCaixa;
    int qtdPC;
    int copies;
};

// Asks for a single label whatever the row says. The expected copies do not follow qtdEtiquetas,
// which stays 1 even for the quantity layout that must come out in 3 copies.
TEtiqueta request(const Printed& p, quint16 port) {
    TEtiqueta e;
    e.imprimeTesteira = true;
    e.qtdEtiquetas = 1;
    e.idLayoutImpressao = p.layout;
    e.idLinhaProducao = demo::kLineConveyor;
    e.codigoEmpresa = Variant(demo::kCompany);
    e.idIdioma = Variant(demo::kLanguagePortuguese);
    e.numeroCaixa = p.numeroCaixa;
    e.qtdPC = p.qtdPC;
    e.codigoProduto = QString::fromLatin1(demo::kProductPicanhaCode);
    e.pesoLiquido = 12.345L;
    e.pesoBruto = 13.1L;
    e.numeroLote = 7;
    e.dataProducao = platform::DateTime::now();
    e.dataValidade = platform::DateTime(platform::DateTime::now().days() + 30);
    e.portaImpressora = QStringLiteral("tcp://127.0.0.1:") + QString::number(port);
    return e;
}

class ModuleToVirtualPrinter : public testsupport::EngineSuite {};

}  // namespace

TEST_P(ModuleToVirtualPrinter, EveryDemoLayoutPrintsAScannableLabelAtEachResolution) {
    QStringList messages;
    // Answers every modal with 1 so that nothing waits for a user, and keeps its text: a failed
    // wait then shows what the module complained about, and the test ends by expecting no text at
    // all.
    platform::ui::setModalAnswerer([&](const platform::ui::ModalRequest& r) -> std::optional<int> {
        messages << r.text;
        return 1;
    });
    struct Station {
        const char* resolutionCode;
        int dpi;
    };
    for (const Station station : {Station{"1", 203}, Station{"2", 300}, Station{"3", 600}}) {
        testsupport::LayoutDatabase base{engine()};
        base.setStationResolution(QString::fromLatin1(station.resolutionCode));
        // Read as text because it is used as numeroCaixa and later compared with the scanned
        // barcode.
        const QString preLabel =
            base.exec(QStringLiteral("select to_char(max(id_pre_etiqueta)) from korva_pcp.pre_etiqueta")).rows.at(0).at(0).toText();
        // Product pre-label by its number, quantity pre-label of 12 pieces in 3 copies,
        // production box label.
        const Printed printed[] = {
            {demo::kLayoutProduct, preLabel, 1, 1},
            {demo::kLayoutQuantity, QStringLiteral("12"), 3, 3},
            {demo::kLayoutBox, QStringLiteral("00000099007"), 4, 1},
        };
        // Port 0 lets the system choose a free port, which port() then passes to each request. A
        // new listener and list for each resolution keep labels of one round out of the next.
        PrinterListener printer(0, 1200);
        std::vector<ReceivedLabel> received;
        QObject::connect(&printer, &PrinterListener::labelReceived, [&](const ReceivedLabel& l) { received.push_back(l); });
        for (const Printed& p : printed) TGeraEtiquetaTesteira::CriarEtq(request(p, printer.port()), false);
        // Both conditions are needed: a worker may still be running after its label came, and a
        // finished worker does not mean that its label has been handled here.
        ASSERT_TRUE(eventually([&] { return platform::ui::BackgroundWork::running() == 0 && received.size() == 3; }))
            << station.dpi << " dpi: " << received.size() << " labels; " << messages.join(", ").toStdString();

        // Labels are matched to requests by position, so they must arrive in the order of the
        // CriarEtq calls.
        for (size_t i = 0; i < 3; ++i) {
            const LabelDrawing drawing = drawLabel(received[i].zpl, station.dpi);
            const QString what = QStringLiteral("%1 dpi, layout %2").arg(station.dpi).arg(printed[i].layout);
            EXPECT_TRUE(drawing.notes.isEmpty()) << what.toStdString() << ": " << drawing.notes.join(", ").toStdString();
            // 100 × 70 mm.
            EXPECT_EQ(drawing.image.size(), QSize(100, 70) * dotsPerMm(station.dpi)) << what.toStdString();
            EXPECT_EQ(drawing.copies, printed[i].copies) << what.toStdString();
            EXPECT_EQ(testsupport::readBarcodes(drawing.image), QStringList{printed[i].numeroCaixa}) << what.toStdString();
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(", ").toStdString();
    platform::ui::setModalAnswerer(nullptr);
}

PRELABEL_ON_EACH_ENGINE(ModuleToVirtualPrinter);

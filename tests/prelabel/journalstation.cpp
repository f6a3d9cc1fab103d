// A station printing product pre-labels through the real windows on a plant database
// file, for the tests that kill it mid-order:
//
//   prelabel_journal_station DATABASE PORT LABELS
//
// DATABASE (a file or a postgresql:// address) gets the demo plant when it is new; labels of the demo's count-mode conveyor
// line for its first product go to tcp://127.0.0.1:PORT. Prints "ordered" on
// stdout once the order was handed over, then waits for the workers.
#include <QApplication>
#include <QComboBox>
#include <QToolButton>
#include <cstdio>

#include "framework/form.h"
#include "hostdb/demoplant.h"
#include "hostdb/hostdb.h"
#include "platform/core/exceptions.h"
#include "platform/db/database.h"
#include "platform/ui/backgroundwork.h"
#include "platform/ui/modal.h"
#include "prelabel/preetiqueta.h"
#include "prelabel/preetiquetaproduto.h"

namespace {

int run(const QStringList& args) {
    platform::ui::setModalAnswerer([](const platform::ui::ModalRequest& r) -> std::optional<int> {
        std::fprintf(stderr, "%s\n", r.text.toLocal8Bit().constData());
        return 6;  // Yes
    });
    hostdb::DemoOptions options;
    options.seedDemo = true;
    const QString address = args.at(1);
    auto db = hostdb::isServerAddress(address) ? hostdb::openServer(address, options) : hostdb::openFile(address, options);
    hostdb::installAsInitializer();
    db->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;"), {{"e", platform::db::ftFloat, 1.0}});
    platform::db::Database alias(QStringLiteral("Data_Base"));
    alias.setHandle(db->handle());
    const platform::Variant linha(hostdb::demo::kLineConveyor);
    F_PreEtiqueta = CreateForm<TF_PreEtiqueta>();
    F_PreEtiqueta->show();
    F_PreEtiqueta->Q_Empresa.Locate(QStringLiteral("ID_LINHA_PRODUCAO"), linha);
    F_PreEtiqueta->ComboBox1->setCurrentText(QStringLiteral("tcp://127.0.0.1:") + args.at(2));
    TF_PreEtiquetaProduto& janela = *F_PreEtiquetaProduto;
    janela.setLinhaProducao(linha.toNumber());
    janela.show();
    janela.btnatualizar->click();
    janela.MainTable.Locate(QStringLiteral("CODIGO_PRODUTO"), platform::Variant(QString::fromLatin1(hostdb::demo::kProductPicanhaCode)));
    janela.MainTable.Edit();
    janela.MainTable.FieldByName(QStringLiteral("SEL")).setAsInteger(1);
    janela.MainTable.FieldByName(QStringLiteral("GERAR")).setAsInteger(args.at(3).toInt());
    janela.MainTable.Post();
    janela.B_Print->click();
    std::printf("ordered\n");
    std::fflush(stdout);
    while (platform::ui::BackgroundWork::running() > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 4) {
        std::fputs("usage: prelabel_journal_station DATABASE PORT LABELS\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    try {
        return run(app.arguments());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", platform::messageOf(e).toLocal8Bit().constData());
    }
    return 1;
}

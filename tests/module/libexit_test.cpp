#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QToolButton>

#include "framework/form.h"
#include "module/librarylifecycle.h"
#include "platform/ui/backgroundwork.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"
#include "prelabel/preetiqueta.h"
#include "prelabel/preetiquetaproduto.h"
#include "produtofixture.h"

using namespace produtofixture;
using testsupport::TcpListener;

namespace {

using LibExitWithLabelsQueued = ProdutoFixture;

// The host ends the module while a slow printer still has labels coming: LibExit waits
// for them in the open, and the operator's cancel takes back those not yet sent. Either
// way every label is sent or taken back and told before the workers end.
TEST_F(LibExitWithLabelsQueued, WaitsForThemOrTakesTheRestBackOnCancel) {
    const struct {
        const char* operador;
        bool cancela;
    } casos[] = {{"waits", false}, {"cancels", true}};
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.operador);
        exec(QStringLiteral("delete from korva_pcp.pre_etiqueta"));
        TcpListener lento(0, TcpListener::Mode::Crawl);
        abrir(kLinhaContagem);
        main->ComboBox1->setCurrentText(QStringLiteral("tcp://127.0.0.1:") + QString::number(lento.port()));
        marcar(QStringLiteral("P-KG"), 10);
        QStringList espera;
        platform::ui::setModalAnswerer([&](const platform::ui::ModalRequest& request) -> std::optional<int> {
            if (request.window == janela) return std::nullopt;
            if (request.text.startsWith(QStringLiteral("Aguardando "))) {
                espera << request.text;
                // Not cancelled: the dialog is really shown and closes by itself.
                return c.cancela ? std::optional<int>(QDialog::Rejected) : std::nullopt;
            }
            mensagens << request.text;
            return platform::ui::mrYes;
        });
        mensagens.clear();
        janela->B_Print->click();
        lifecycle::LibExit();
        EXPECT_EQ(platform::ui::BackgroundWork::running(), 0);
        ASSERT_FALSE(espera.isEmpty());
        EXPECT_TRUE(espera[0].endsWith(QStringLiteral(" etiquetas…"))) << espera[0].toStdString();
        const size_t received = lento.waitForConnections(c.cancela ? 1 : 10, std::chrono::seconds(10)).size();
        const QString stored = rows(QStringLiteral("select count(*) from korva_pcp.pre_etiqueta")).value(0);
        EXPECT_EQ(stored, QString::number(received));
        ASSERT_EQ(mensagens.size(), 2);
        if (c.cancela) {
            EXPECT_LT(received, 10u);
            EXPECT_EQ(mensagens[1], QStringLiteral("Impressas %1 de 10 etiquetas.\rImpressão cancelada.").arg(received));
        } else {
            EXPECT_EQ(received, 10u);
            EXPECT_EQ(mensagens[1], QStringLiteral("Impressão finalizada"));
        }
        // The main window is this test's own, not one the module made and LibExit freed.
        F_PreEtiqueta = main;
        janela->close();
        main->hide();
        FreeForm(main);
        main = nullptr;
        janela = nullptr;
        F_PreEtiqueta = nullptr;
    }
}

}  // namespace

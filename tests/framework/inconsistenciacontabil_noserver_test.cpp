// The listing printed on a station whose print service is down, or to a file that
// cannot be written: the operator is told why, and nothing pretends to have printed.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <memory>

#include "framework/inconsistenciacontabil.h"
#include "hostdb/hostdb.h"
#include "platform/core/exceptions.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"
#include "platform/ui/modal.h"
#include "support/qstringprinter.h"

namespace {

// Opens the window on one recorded inconsistency and gathers in `told` the message of each
// exception that reaches the hook, so a test can compare them as plain strings.
class UnstartablePrint : public ::testing::Test {
protected:
    void SetUp() override {
        alias.setHandle(db->handle());
        db->execute(QStringLiteral("BEGIN korva.pkg_korva.set_empresa(1); END;"));
        hostdb::addPendingInconsistency(*db, {1, platform::DateTime::fromDate(QDate(2026, 3, 1)), 9,
                                              QStringLiteral("NFE"), QStringLiteral("4711"),
                                              QStringLiteral("Conta contábil não encontrada")});
        db->execute(QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
        form.reset(CreateForm<TF_ProcessarContabilizacaoInconsistencia>());
        form->Q_Inconsistencia.Open();
        // The hook captures this, so it must not outlive the fixture; TearDown clears it.
        platform::ui::setExceptionHook(
            [this](QObject*, const std::exception& error) { told << platform::messageOf(error); });
    }
    void TearDown() override {
        platform::ui::setExceptionHook(nullptr);
        platform::ui::setModalAnswerer(nullptr);
    }

    std::shared_ptr<platform::db::Connection> db = hostdb::openMemory(true);
    platform::db::Database alias{QStringLiteral("Data_Base")};
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> form;
    QStringList told;
};

TEST_F(UnstartablePrint, TheOperatorIsToldWhyThePrintDidNotStart) {
    QTemporaryDir dir;
    QString chosen;
    // Only a file dialog gets an answer here; for another window the function returns nullopt.
    platform::ui::setModalAnswerer([&](const platform::ui::ModalRequest& r) -> std::optional<int> {
        auto* dialog = qobject_cast<QFileDialog*>(r.window);
        if (!dialog) return std::nullopt;
        // The folder sem-pasta is not created inside the new temporary directory, so the file
        // cannot be opened for writing.
        dialog->selectFile(dir.filePath(QStringLiteral("sem-pasta/inconsistencias.pdf")));
        // Read back from the dialog, so the expected message carries the path as the dialog spells
        // it.
        chosen = dialog->selectedFiles().value(0);
        return QDialog::Accepted;
    });
    const struct {
        const char* name;
        QToolButton* button;
        // A function and not a string, because `chosen` is still empty when the table is built and
        // is filled during the click on B_SalvaPdf.
        std::function<QString()> message;
    } cases[] = {
        {"no print service", form->B_Imprime,
         [] {
             return QStringLiteral("Nenhuma impressora disponível: o serviço de impressão não está em funcionamento ou "
                                   "não há impressora instalada.");
         }},
        {"a PDF in a folder that does not exist", form->B_SalvaPdf,
         [&] { return QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(chosen); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        c.button->click();
        // Comparing whole lists makes both silence and a second message fail; the clear before
        // each click keeps the cases apart.
        EXPECT_EQ(told, QStringList{c.message()});
    }
    // Shows that the expected text was built from the planned path and not from an empty `chosen`.
    EXPECT_TRUE(chosen.endsWith(QStringLiteral("sem-pasta/inconsistencias.pdf")));
}

}  // namespace

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <functional>
#include <QTimer>

#include "framework/searchdialogs.h"
#include "generation/geraetiquetatesteira.h"
#include "host/datamodule.h"
#include "host/errordialog.h"
#include "hostdb/hostdb.h"
#include "module/librarylifecycle.h"
#include "platform/core/exceptions.h"
#include "platform/core/numberformat.h"
#include "platform/db/errors.h"
#include "platform/ui/backgroundwork.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"
#include "platform/ui/windowtranslator.h"
#include "prelabel/preetiqueta.h"

using platform::db::BindValue;

namespace {

// What the module showed modally: the window's object name, or the message text.
struct ModalLog {
    QStringList shown;
    void install() {
        platform::ui::setModalAnswerer([this](const platform::ui::ModalRequest& r) -> std::optional<int> {
            shown << (r.text.isEmpty() ? r.window->objectName() : r.text);
            return 1;
        });
    }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        lifecycle::ensureStarted();
        connection = hostdb::openMemory(true);
        log.install();
    }
    void TearDown() override {
        platform::ui::setModalAnswerer(nullptr);
        if (DataModule_Library) DataModule_Library->Database1.Close();
    }
    void handOff(const QString& name, const QString& value, double order) {
        connection->execute(QStringLiteral("insert into korva.korva_session (name, c_value, n_value) values (:n, :v, :o)"),
                            {{"n", platform::db::ftString, name}, {"v", platform::db::ftString, value},
                             {"o", platform::db::ftFloat, order}});
    }

    std::shared_ptr<platform::db::Connection> connection;
    ModalLog log;
};

TEST_F(Lifecycle, StartCreatesTheSharedObjectsAndTheDateFormat) {
    ASSERT_NE(F_PesquisaGlobal, nullptr);
    ASSERT_NE(F_PesquisaGlobal2, nullptr);
    ASSERT_NE(F_PesquisaGlobal5, nullptr);
    ASSERT_NE(F_PesquisaGlobal5Report, nullptr);
    ASSERT_NE(F_Erro, nullptr);
    ASSERT_NE(DataModule_Library, nullptr);
    EXPECT_EQ(F_PesquisaGlobal->windowTitle(), QStringLiteral("Pesquisa "));
    EXPECT_FALSE(F_Erro->isVisible());
    EXPECT_EQ(platform::formatSettings().shortDateFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(DataModule_Library->Database1.DatabaseName(), QStringLiteral("Data_Base"));
    EXPECT_EQ(DataModule_Library->Database1.DriverName, QStringLiteral("ORACLE"));
}

TEST_F(Lifecycle, DBSyncWithoutHandedOverParametersLeavesAnEmptyListAndPortuguese) {
    lifecycle::DBSync(connection->handle());
    EXPECT_TRUE(DataModule_Library->Database1.Params().isEmpty());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 1);
    EXPECT_TRUE(DataModule_Library->Database1.Connected());
}

TEST_F(Lifecycle, DBSyncTakesOverTheParametersAndSwitchesBoundWindows) {
    QLabel window;
    platform::ui::WindowTranslator translator(&window, DataModule_Library->siLangDispatcher_Main);
    translator.addProperty(&window, "text", {QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")});
    handOff(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 2);
    handOff(QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("5"), 1);
    lifecycle::DBSync(connection->handle());
    EXPECT_EQ(DataModule_Library->Database1.Params(),
              (QStringList{QStringLiteral("DEFAULT COMPANY=5"), QStringLiteral("LANGUAGE=2")}));
    EXPECT_EQ(window.text(), QStringLiteral("&Salir"));
    EXPECT_TRUE(connection->execute(QStringLiteral("select * from korva.korva_session")).rows.empty());

    handOff(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("dois"), 1);
    lifecycle::DBSync(connection->handle());
    EXPECT_EQ(window.text(), QStringLiteral("&Sair"));
}

TEST_F(Lifecycle, DBSyncRefusesAHandleThatIsNoLiveConnection) {
    int notAConnection = 0;
    EXPECT_THROW(lifecycle::DBSync(&notAConnection), platform::db::DatabaseError);
}

TEST_F(Lifecycle, ModalCallShowsTheWindowAndFreesIt) {
    lifecycle::DBSync(connection->handle());
    lifecycle::Ex_F_PreEtiqueta(true);
    EXPECT_EQ(F_PreEtiqueta, nullptr);
    lifecycle::Ex_F_PreEtiqueta(true);
    EXPECT_EQ(log.shown, (QStringList{QStringLiteral("F_PreEtiqueta"), QStringLiteral("F_PreEtiqueta")}));
}

TEST_F(Lifecycle, ClockCheckAllowsExactlyThreeHoursEitherWay) {
    lifecycle::DBSync(connection->handle());
    const QString warning = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
    const struct {
        double skewDays;
        bool warned;
    } cases[] = {{0.0, false}, {0.125 - 2e-5, false}, {-0.125 + 2e-5, false}, {0.126, true}, {-0.126, true}, {3.0, true}};
    for (const auto& c : cases) {
        log.shown.clear();
        connection->setServerClockSkew(c.skewDays);
        lifecycle::Ex_F_PreEtiqueta(true);
        EXPECT_EQ(log.shown, QStringList{c.warned ? warning : QStringLiteral("F_PreEtiqueta")}) << c.skewDays;
        EXPECT_EQ(F_PreEtiqueta, nullptr);
    }
    connection->setServerClockSkew(0);
}

TEST(ClockLimit, IsInclusiveOnBothSides) {
    EXPECT_FALSE(lifecycle::clocksDiffer(100.125, 100.0));
    EXPECT_FALSE(lifecycle::clocksDiffer(99.875, 100.0));
    EXPECT_TRUE(lifecycle::clocksDiffer(100.1250001, 100.0));
    EXPECT_TRUE(lifecycle::clocksDiffer(99.8749999, 100.0));
}

TEST_F(Lifecycle, NonModalCallReturnsAtOnceWithoutComparingClocks) {
    lifecycle::DBSync(connection->handle());
    connection->setServerClockSkew(2.0);
    lifecycle::Ex_F_PreEtiqueta(false);
    connection->setServerClockSkew(0);
    ASSERT_NE(F_PreEtiqueta, nullptr);
    EXPECT_TRUE(F_PreEtiqueta->isVisible());
    EXPECT_TRUE(log.shown.isEmpty());
    TF_PreEtiqueta* first = F_PreEtiqueta;
    first->close();
    EXPECT_FALSE(first->isVisible());
    lifecycle::Ex_F_PreEtiqueta(false);
    EXPECT_NE(F_PreEtiqueta, first);
    F_PreEtiqueta->close();
}

TEST_F(Lifecycle, ErrorsEscapingAHandlerReachTheErrorDialogTranslated) {
    lifecycle::DBSync(connection->handle());
    platform::ui::guarded(nullptr, [] { platform::abortSilently(); });
    EXPECT_TRUE(log.shown.isEmpty());
    platform::ui::guarded(nullptr, [] { throw platform::db::DatabaseError(QStringLiteral("ORA-00001: unique constraint")); });
    ASSERT_EQ(log.shown.size(), 1);
    EXPECT_EQ(log.shown[0], QStringLiteral("Registro já existe!"));
    EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("ORA-00001: unique constraint"));
    EXPECT_TRUE(F_Erro->informacoesTecnicas().endsWith(QStringLiteral("ORA-00001: unique constraint\r\n")));
}

// Runs last: nothing may be called after LibExit.
TEST_F(Lifecycle, ZZ_LibExitFreesTheSharedObjectsInCreationOrder) {
    QStringList freed;
    const std::vector<QObject*> objects = {F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5,
                                           F_PesquisaGlobal5Report, F_Erro, DataModule_Library};
    for (QObject* o : objects) {
        QObject::connect(o, &QObject::destroyed, [&freed, name = o->objectName()] { freed << name; });
    }
    // A label worker still running must end before the module lets go.
    lifecycle::DBSync(connection->handle());
    TEtiqueta request;
    request.imprimeTesteira = true;
    request.idLayoutImpressao = 4242;
    TGeraEtiquetaTesteira::CriarEtq(request, false);
    lifecycle::Ex_F_PreEtiqueta(false);
    const QPointer<TF_PreEtiqueta> window = F_PreEtiqueta;
    lifecycle::LibExit();
    EXPECT_TRUE(window.isNull()) << "a non-modal window outliving the module";
    EXPECT_EQ(F_PreEtiqueta, nullptr);
    EXPECT_EQ(platform::ui::BackgroundWork::running(), 0);
    EXPECT_EQ(log.shown, QStringList{QStringLiteral("Verifique a existência do Layout Informado(4242)!")});
    EXPECT_EQ(freed, (QStringList{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                  "F_PesquisaGlobal5Report", "F_Erro", "DataModule_Library"}));
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);

    // The module is over: a call now fails clearly instead of reaching freed objects.
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { lifecycle::DBSync(connection->handle()); }, [] { lifecycle::Ex_F_PreEtiqueta(false); }}) {
        try {
            call();
            ADD_FAILURE() << "a call after LibExit went through";
        } catch (const platform::Exception& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("LibExit"))) << e.message().toStdString();
        }
    }
}

}  // namespace

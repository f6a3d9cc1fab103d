#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <atomic>
#include <thread>

#include "platform/core/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/awayfromgui.h"
#include "platform/ui/backgroundwork.h"
#include "platform/ui/gridlocalizer.h"
#include "platform/ui/guard.h"
#include "platform/ui/langdispatcher.h"
#include "platform/ui/operatortext.h"
#include "platform/ui/windowtranslator.h"

using namespace platform::ui;

namespace {

TEST(Guard, DropsTheSilentAbortAndHandsOtherErrorsToTheHook) {
    QStringList seen;
    setExceptionHook([&](QObject*, const std::exception& e) {
        seen << platform::messageOf(e);
    });
    guarded(nullptr, [] { platform::abortSilently(); });
    guarded(nullptr, [] { throw platform::Exception(QStringLiteral("falhou")); });
    guarded(nullptr, [] { throw std::runtime_error("std"); });
    setExceptionHook(nullptr);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("falhou"), QStringLiteral("std")}));
}

TEST(MainThread, AWorkerWaitsForItsStepAndGetsItsError) {
    std::atomic<bool> ranOnMain{false};
    bool workerSawError = false;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        runOnMainThread([&] { ranOnMain = isMainThread(); });
        try {
            runOnMainThread([] { throw platform::Exception(QStringLiteral("x")); });
        } catch (const platform::Exception&) {
            workerSawError = true;
        }
        done = true;
    });
    while (!done) QCoreApplication::processEvents();
    worker.join();
    EXPECT_TRUE(ranOnMain);
    EXPECT_TRUE(workerSawError);
}

TEST(BackgroundWorkTest, WaitAllKeepsTheGuiRunningUntilWorkersEnd) {
    std::atomic<bool> release{false};
    std::thread worker([&] {
        BackgroundWork::Token token;
        // A worker that needs the GUI before it can end.
        runOnMainThread([&] { release = true; });
    });
    while (BackgroundWork::running() == 0 && !release) std::this_thread::yield();
    BackgroundWork::waitAll();
    worker.join();
    EXPECT_TRUE(release);
    EXPECT_EQ(BackgroundWork::running(), 0);
}

// Slow work runs on a thread of its own while the GUI thread keeps handling its events;
// its result, or its error, comes back to the caller.
TEST(AwayFromGui, TheGuiGoesOnWhileTheWorkRunsAndGetsItsResultOrError) {
    const struct {
        const char* name;
        bool fails;
    } cases[] = {{"returns", false}, {"fails", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> tickDuringWork{false};
        std::atomic<bool> working{false};
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] { tickDuringWork = tickDuringWork || working; });
        tick.start();
        bool onGuiThread = true;
        const auto work = [&] {
            working = true;
            onGuiThread = isMainThread();
            // Until the GUI thread has handled an event meanwhile.
            while (!tickDuringWork) std::this_thread::yield();
            working = false;
            if (c.fails) throw platform::Exception(QStringLiteral("falhou"));
            return 42;
        };
        int result = 0;
        QString error;
        try {
            result = awayFromGui(work);
        } catch (const platform::Exception& e) {
            error = e.message();
        }
        EXPECT_FALSE(onGuiThread);
        EXPECT_TRUE(tickDuringWork);
        EXPECT_EQ(result, c.fails ? 0 : 42);
        EXPECT_EQ(error, c.fails ? QStringLiteral("falhou") : QString());
        EXPECT_EQ(BackgroundWork::running(), 0);
    }
}

// A text built on a worker thread is in the current dispatcher's language; without a
// dispatcher it is Portuguese.
TEST(Translation, OperatorTextsFollowTheDispatcherOnAnyThread) {
    const auto fromWorker = [] {
        QString text;
        std::thread worker([&] { text = operatorText("Impressas", "Impresas", "Printed"); });
        worker.join();
        return text;
    };
    {
        LangDispatcher dispatcher;
        const struct {
            int language;
            const char* text;
        } cases[] = {{2, "Impresas"}, {3, "Printed"}, {1, "Impressas"}, {3, "Printed"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.language);
            dispatcher.setActiveLanguage(c.language);
            EXPECT_EQ(fromWorker(), QString::fromUtf8(c.text));
        }
    }
    EXPECT_EQ(fromWorker(), QStringLiteral("Impressas"));
}

TEST(Translation, BoundWindowsFollowTheDispatcherAtOnce) {
    LangDispatcher dispatcher;
    QLabel label;
    WindowTranslator translator(&label, &dispatcher);
    translator.addProperty(&label, "text", {QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")});
    translator.addProperty(&label, "toolTip", {QStringLiteral("Fechar a janela"), QString(), QString()});
    translator.addString(QStringLiteral("IDS_0"), {QStringLiteral("Listagem "), QStringLiteral("Listado"), QStringLiteral("Report")});
    EXPECT_EQ(label.text(), QStringLiteral("&Sair"));
    dispatcher.setActiveLanguage(2);
    EXPECT_EQ(label.text(), QStringLiteral("&Salir"));
    EXPECT_EQ(label.toolTip(), QStringLiteral("Fechar a janela"));
    EXPECT_EQ(translator.string(QStringLiteral("IDS_0")), QStringLiteral("Listado"));
    dispatcher.setActiveLanguage(3);
    EXPECT_EQ(label.text(), QStringLiteral("E&xit"));
    dispatcher.setActiveLanguage(9);
    EXPECT_EQ(dispatcher.ActiveLanguage(), 1);
    EXPECT_EQ(label.text(), QStringLiteral("&Sair"));
}

// The toolkit's own dialogs (file and print dialogs, their standard buttons) speak the
// operator's language too.
TEST(Translation, TheToolkitsOwnDialogsFollowTheDispatcher) {
    LangDispatcher dispatcher;
    const struct {
        int language;
        const char* save;
    } cases[] = {{1, "Salvar"}, {2, "Guardar"}, {3, "Save"}, {1, "Salvar"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        dispatcher.setActiveLanguage(c.language);
        QDialogButtonBox buttons(QDialogButtonBox::Save);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')), QString::fromUtf8(c.save));
    }
}

TEST(GridLocalizerTest, LoadsLanguagesInFileOrderAndClampsTheIndex) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("traducao.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream(&f) << "[Inglês]\nGroupByBox=Drag a column header here\n"
                       "[Português]\nGroupByBox=Arraste um cabeçalho de coluna aqui\n";
    f.close();
    GridLocalizer localizer;
    ASSERT_TRUE(localizer.LoadFromFile(path));
    EXPECT_EQ(localizer.LanguageCount(), 2);
    EXPECT_EQ(localizer.text(QStringLiteral("GroupByBox"), QStringLiteral("padrão")), QStringLiteral("padrão"));
    localizer.setLanguageIndex(1);
    localizer.setActive(true);
    EXPECT_EQ(localizer.text(QStringLiteral("GroupByBox"), {}), QStringLiteral("Arraste um cabeçalho de coluna aqui"));
    localizer.setLanguageIndex(5);
    EXPECT_EQ(localizer.LanguageIndex(), 1);
    EXPECT_FALSE(localizer.LoadFromFile(dir.filePath(QStringLiteral("missing.ini"))));
}

}  // namespace

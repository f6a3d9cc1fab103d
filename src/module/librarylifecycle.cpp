#include "module/librarylifecycle.h"

#include <QPointer>
#include <vector>

#include "framework/inconsistenciacontabil.h"
#include "framework/searchdialogs.h"
#include "generation/runscheduler.h"
#include "host/datamodule.h"
#include "host/errordialog.h"
#include "host/sharedroutines.h"
#include "platform/core/exceptions.h"
#include "platform/core/formatsettings.h"
#include "platform/core/numberformat.h"
#include "platform/ui/application.h"
#include "platform/ui/backgroundwork.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"
#include "prelabel/labeljournal.h"
#include "prelabel/preetiqueta.h"
#include "prelabel/printorder.h"

namespace lifecycle {

namespace {

enum class State { Loaded, Started, Finished };
State state = State::Loaded;
// Non-modal pre-label windows: closing only hides them; LibExit frees them.
std::vector<QPointer<QWidget>> preLabelWindows;

// Clears the module-level reference before freeing the object it referred to.
template <typename T>
void release(T*& reference) {
    T* object = reference;
    reference = nullptr;
    delete object;
}

constexpr double kClockLimitDays = 0.125;

}  // namespace

bool started() { return state == State::Started; }

bool clocksDiffer(double server, double local) {
    return server - kClockLimitDays > local || server + kClockLimitDays < local;
}

void ensureStarted() {
    if (state == State::Finished) {
        // Everything the calls rely on is gone; a host must load the library again.
        throw platform::Exception(
            QStringLiteral("The pre-label module has been ended by LibExit; load the library again to use it."));
    }
    if (state == State::Started) return;
    state = State::Started;
    platform::ui::ensureApplication();
    // The grid stand-in needs no library-mode start of its own.
    F_PesquisaGlobal = new TF_PesquisaGlobal;
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2;
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report;
    F_Erro = new TF_Erro;
    F_Erro->ShowInconsistencies = showAccountingInconsistencies;
    DataModule_Library = new TDataModule_Library;
    platform::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

void DBSync(platform::db::Connection::Handle handle) {
    ensureStarted();
    platform::ui::ensureApplication();
    platform::ui::setExceptionHook([](QObject* sender, const std::exception& error) {
        if (F_Erro) F_Erro->Translate(sender, error);
    });
    platform::db::Database& db = DataModule_Library->Database1;
    // Closing the datasets on the connection would pull the rows from under a label
    // worker reading them; a repeated DBSync lets running workers end first.
    platform::ui::BackgroundWork::waitAll();
    db.CloseDataSets();
    db.Close();
    db.setHandle(handle);
    const QString parameters = LeParametrosSessao();
    db.Close();
    db.setParams(parameters.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    db.setHandle(handle);
    bool ok = false;
    int language = db.paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    if (!ok) language = 1;
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
}

void Ex_F_PreEtiqueta(bool modal) {
    ensureStarted();
    F_PreEtiqueta = CreateForm<TF_PreEtiqueta>();
    preLabelWindows.emplace_back(F_PreEtiqueta);
    if (!modal) {
        F_PreEtiqueta->show();
        return;
    }
    const double server = DataHoraServidor().days();
    const double local = platform::DateTime::now().days();
    if (clocksDiffer(server, local)) {
        platform::ui::MessageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                                 platform::ui::MsgDlgType::mtWarning, {platform::ui::MsgDlgBtn::mbOK});
    } else {
        platform::ui::execModal(*F_PreEtiqueta);
    }
    release(F_PreEtiqueta);
}

void LibExit() {
    // Labels still going out are waited for in the open, with a way to take them back.
    preetiqueta::waitForPrintOrders();
    // Workers run module code: unloading under them would crash the host.
    platform::ui::BackgroundWork::waitAll();
    labeljournal::close();
    platform::ui::setExceptionHook(nullptr);
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    release(F_PesquisaGlobal5Report);
    release(F_Erro);
    release(DataModule_Library);
    // The grid stand-in has nothing to finalise.

    // Nothing of the module may be left for Qt to call once the host unloads it: the
    // pre-label windows, deletions still pending, the worker threads, and last the
    // application object when the module made it.
    F_PreEtiqueta = nullptr;
    for (QPointer<QWidget>& window : preLabelWindows) delete window.data();
    preLabelWindows.clear();
    platform::ui::flushDeferredDeletes();
    stopRunThreads();
    platform::ui::releaseApplication();
    state = State::Finished;
}

}  // namespace lifecycle

#include "host/datamodule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include "host/installationsettings.h"
#include "host/sharedroutines.h"
#include "platform/core/exceptions.h"
#include "platform/core/numberformat.h"
#include "platform/db/query.h"

using platform::db::Query;

TDataModule_Library* DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library(QObject* owner)
    : QObject(owner), siLangDispatcher_Main(new platform::ui::LangDispatcher(this)) {
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1.DriverName = QStringLiteral("ORACLE");
    Database1.LoginPrompt = false;
    Database1.SessionName = QStringLiteral("Default");
    Database1.AfterConnect = [this](platform::db::Database& db) { Database1AfterConnect(db); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() { Database1.Close(); }

void TDataModule_Library::DataModuleCreate() {
    const QString path =
        QCoreApplication::applicationDirPath() + QStringLiteral("/traducaodevexpress.ini");
    if (!QFileInfo::exists(path)) return;
    if (!cxLocalizer.LoadFromFile(path)) return;
    cxLocalizer.setLanguageIndex(1);
    cxLocalizer.setActive(true);
}

void TDataModule_Library::Database1AfterConnect(platform::db::Database& database) {
    // The password travels only inside the statement, never in a message; it is spliced
    // into the text, so only letters and digits are accepted.
    const QString password = installation::rolePassword();
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!plain.match(password).hasMatch()) {
        throw platform::Exception(
            QStringLiteral("A senha do papel do banco de dados não está configurada corretamente."));
    }
    Query q(database.DatabaseName());
    q.setSQLText(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ") + password);
    q.ExecSQL();
    q.setSQLText(QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;"));
    q.ExecSQL();
    q.setSQLText(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"));
    double company = 1;
    if (!platform::textToFloat(database.paramValue(QStringLiteral("DEFAULT COMPANY")), company)) {
        company = 1;
    }
    q.ParamByName(QStringLiteral("empresa")).setAsFloat(company);
    q.ExecSQL();
}

void TDataModule_Library::SetEmpresa(double empresa) {
    Query q(kDataBase);
    q.setSQLText(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"));
    q.ParamByName(QStringLiteral("empresa")).setAsFloat(empresa);
    q.ExecSQL();
}

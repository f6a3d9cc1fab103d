#pragma once

#include <QObject>

#include "platform/db/database.h"
#include "platform/ui/gridlocalizer.h"
#include "platform/ui/langdispatcher.h"

// The shared data module: the connection of every statement (alias Data_Base), the
// translation dispatcher and the grid's localizer.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* owner = nullptr);
    ~TDataModule_Library() override;

    platform::db::Database Database1{QStringLiteral("Data_Base")};
    platform::ui::LangDispatcher* siLangDispatcher_Main;
    platform::ui::GridLocalizer cxLocalizer;

    void DataModuleCreate();
    void Database1AfterConnect(platform::db::Database& database);
    void SetEmpresa(double empresa);
};

extern TDataModule_Library* DataModule_Library;

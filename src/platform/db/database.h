#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include "platform/db/connection.h"

namespace platform::db {

class Dataset;

// A database alias: statements name it (letter case ignored) and run on the connection
// it is attached to, or on one it opens by itself from its parameter list.
class Database {
public:
    explicit Database(const QString& databaseName = QStringLiteral("Data_Base"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString DatabaseName() const;
    QString DriverName = QStringLiteral("ORACLE");
    bool LoginPrompt = false;
    QString SessionName = QStringLiteral("Default");

    // Lines name=value. Opening by itself reads "PATH" (or "SERVER NAME") and "USER NAME";
    // "LANGUAGE" (1 Portuguese, 2 Spanish, 3 English) sets the connection's date language.
    QStringList Params() const;
    void setParams(const QStringList& lines);
    QString paramValue(const QString& name) const;

    // Runs only when the alias opens a connection by itself, never on attaching.
    std::function<void(Database&)> AfterConnect;

    // Attach to a live connection of the engine (no login, no after-connect);
    // an unknown handle raises the engine's error.
    void setHandle(Connection::Handle handle);
    Connection::Handle Handle() const;

    void Open();
    // Closes the datasets open on the alias, then detaches (or closes its own connection).
    void Close();
    void CloseDataSets();
    bool Connected() const;

    // The connection, opened by itself when none is attached.
    std::shared_ptr<Connection> connection();

    // The alias of that name, or none.
    static Database* find(const QString& databaseName);
    // The connection behind an alias; a missing alias raises an error naming it.
    static std::shared_ptr<Connection> connectionOf(const QString& databaseName);

    void registerDataset(Dataset* dataset);
    void unregisterDataset(Dataset* dataset);

private:
    void applyLanguage();  // with the lock held

    QString name_;
    QStringList params_;
    std::shared_ptr<Connection> connection_;
    bool ownsConnection_ = false;
    std::set<Dataset*> datasets_;
    mutable std::recursive_mutex mutex_;
};

}  // namespace platform::db

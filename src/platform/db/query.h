#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/dataset.h"
#include "platform/db/param.h"
#include "platform/db/updatesql.h"

namespace platform::db {

// A statement on a database alias: SQL as lines, named typed parameters.
class Query : public Dataset {
public:
    explicit Query(const QString& databaseName = QStringLiteral("Data_Base"));
    ~Query() override;

    const QString& DatabaseName() const { return databaseName_; }
    void setDatabaseName(const QString& name);

    // Changing the statement closes the query and re-reads its parameter names.
    const QStringList& SQL() const { return sql_; }
    void setSQL(const QStringList& lines);
    void setSQLText(const QString& text);
    void addSQL(const QString& line);
    void clearSQL();
    const QString& SQLText() const { return text_; }

    ParamList& Params() { return params_; }
    Param& ParamByName(const QString& name) { return params_.ParamByName(name); }

    void ExecSQL();
    qint64 RowsAffected() const { return rowsAffected_; }

    // Writes the cached changes (deletions, changes, new rows) through the update
    // object in one transaction: all or nothing. The change log stays until
    // CommitUpdates, also when a statement fails (the failure is raised).
    UpdateSQL* UpdateObject = nullptr;
    void ApplyUpdates();

protected:
    ResultSet fetch() override;
    void closed() override;

private:
    std::vector<BindValue> bindValues() const;
    ResultSet run();

    QString databaseName_;
    QStringList sql_;
    QString text_;  // the lines joined once: a query runs again and again
    ParamList params_;
    qint64 rowsAffected_ = 0;
    bool registered_ = false;
};

}  // namespace platform::db

#include "platform/db/query.h"

#include "platform/db/database.h"

namespace platform::db {

Query::Query(const QString& databaseName) : databaseName_(databaseName) {}

Query::~Query() { closed(); }

void Query::setDatabaseName(const QString& name) {
    Close();
    databaseName_ = name;
}

void Query::setSQL(const QStringList& lines) {
    Close();
    sql_ = lines;
    text_ = sql_.join(QLatin1Char('\n'));
    params_.assignNames(parseParameterNames(SQLText()));
}

void Query::setSQLText(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    }
    setSQL(lines);
}

void Query::addSQL(const QString& line) { setSQL(sql_ + QStringList{line}); }

void Query::clearSQL() { setSQL({}); }

void Query::ExecSQL() {
    const ResultSet result = run();
    rowsAffected_ = result.rowsAffected;
}

ResultSet Query::fetch() {
    ResultSet result = run();
    rowsAffected_ = result.rowsAffected;
    if (Database* database = Database::find(databaseName_)) {
        database->registerDataset(this);
        registered_ = true;
    }
    return result;
}

void Query::closed() {
    if (!registered_) return;
    registered_ = false;
    if (Database* database = Database::find(databaseName_)) database->unregisterDataset(this);
}

std::vector<BindValue> Query::bindValues() const {
    std::vector<BindValue> values;
    values.reserve(static_cast<size_t>(params_.Count()));
    for (const Param& p : params_) values.push_back(BindValue{p.Name(), p.DataType(), p.Value()});
    return values;
}

ResultSet Query::run() {
    return Database::connectionOf(databaseName_)->execute(SQLText(), bindValues());
}

}  // namespace platform::db

#pragma once

#include <vector>

#include "framework/form.h"
#include "platform/core/variant.h"
#include "platform/db/query.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbnavigator.h"

class QToolButton;

// The filter dialog: a table of criteria (column, operator, values, joined by E/OU)
// becomes the condition of a list window's query. Column names must be columns of that
// query; every value is a bound parameter.
class TF_FiltroGlobal2 : public TForm {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget* owner = nullptr);
    ~TF_FiltroGlobal2() override;

    // Criteria live only in this cache: the update statements are comments.
    platform::db::Query Q_Criterio{QStringLiteral("Data_Base")};
    platform::db::UpdateSQL UpdateSQL1;
    platform::db::Query QryTeste{QStringLiteral("Data_Base")};
    platform::ui::DataSource* DS_Criterio;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    platform::ui::DBNavigator* DBNavigator1;
    // One row per criterion: DBComboBox3 connector, DBComboBox1 column, DBComboBox2
    // operator, DBEdit1 and DBEdit2 the values.
    platform::ui::GridTableView* DBCtrlGrid1;
    platform::ui::GridColumn *DBComboBox3, *DBComboBox1, *DBComboBox2, *DBEdit1, *DBEdit2;

    QString CampoDefault;
    std::vector<platform::Variant> ParametersValues;
    bool OK = false;

    // Shows the dialog for the criteria already in Q_Criterio (open); on OK rewrites,
    // tests and reopens the query. OK tells whether a new filter was applied.
    void Filtro(platform::db::Query& MTable);

    virtual void Q_CriterioAfterInsert();
    virtual void B_OK1Click();
    virtual void B_Cancela1Click();

private:
    void operatorChanged();
};

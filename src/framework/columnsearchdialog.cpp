#include "framework/columnsearchdialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "framework/searchpanel.h"
#include "framework/searchstatement.h"
#include "framework/statementmarkers.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"
#include "platform/ui/waitcursor.h"

ColumnSearchDialog::ColumnSearchDialog(const Behaviour& behaviour, QWidget* owner)
    : LookupDialog(behaviour.shape, new platform::ui::DBGrid, owner), behaviour_(behaviour) {
    Panel1 = new SearchPanel(behaviour.operators, behaviour.panelHeight, this);
    mainLayout()->insertWidget(mainLayout()->count() - 1, Panel1);
    setSearchControls(Panel1->Word_Search, Panel1);
    Query.AfterOpen = [this](platform::db::Dataset&) { showResultColumns(behaviour_.hideRowid); };
}

QString ColumnSearchDialog::Predicado(const QString& operador, const QString& valor) const {
    Q_UNUSED(valor);  // the value travels as the bound parameter, see searchValue
    return searchComparison(operador);
}

platform::Variant ColumnSearchDialog::run(const QString& sql, int resultField, int defaultField, int defaultOperator,
                                          pgStyle style, const QString& orderField) {
    CloseQueryAtEnd closeAtEnd{*this};
    Query.Close();
    ResultField = resultField;
    QStringList lines = wrappedStatement(QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"));
    if (!orderField.isEmpty()) lines << QStringLiteral("ORDER BY ") + quotedName(orderField.trimmed());
    Query.setSQL(lines);
    Query.Open();
    const bool words = style == pgWordSearch;
    searchButton()->setVisible(words);
    Panel1->setVisible(words);
    setSearchEnabled(words);
    if (words) {
        const QStringList hidden = behaviour_.hideRowid ? QStringList{QStringLiteral("ROWID")} : QStringList{};
        Panel1->setColumns(Query.FieldNames(), defaultField, hidden);
        Panel1->selectOperator(defaultOperator);
    }
    WordSearch = words;
    if (platform::ui::execModal(*this) != platform::ui::mrOk) return platform::Variant::null();
    return resultValue();
}

void ColumnSearchDialog::FormShow() {
    if (WordSearch && Panel1->Word_Search->isEnabled()) {
        Panel1->Word_Search->setFocus();
        Panel1->Word_Search->selectAll();
    } else {
        grid().table().setFocus();
    }
}

void ColumnSearchDialog::Search() {
    {
        platform::ui::WaitCursor hourglass;
        Panel1->writeCondition(Query, Query.SQL());
        Query.Close();
        Query.Open();
    }
    if (behaviour_.autoPick) pickSingleRow();
}

void ColumnSearchDialog::TitleClick(platform::ui::GridColumn* column) {
    platform::ui::WaitCursor hourglass;
    Query.setSQL(withOrderBy(Query.SQL(), column->FieldName()));
    Query.Open();
}

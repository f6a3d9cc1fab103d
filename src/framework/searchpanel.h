#pragma once

#include <QFrame>

#include "framework/searchstatement.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QRadioButton;

namespace platform::db {
class Query;
}

// The word search panel: the column, the operator, the typed text and the case option.
// It writes its condition line into a statement; the columns it offers are the
// result's own, so no other name reaches the statement.
class SearchPanel : public QFrame {
    Q_OBJECT
public:
    SearchPanel(const QStringList& operators, int height, QWidget* parent);

    QComboBox* ComboBox1;  // columns
    QComboBox* ComboBox2;  // operators
    QLineEdit* Word_Search;
    QRadioButton *RadioMaiuscula, *RadioMinuscula, *RadioIdentico;

    // Room below the first row and beside the radio buttons for a dialog's own controls.
    QGridLayout* grid() const { return grid_; }

    // The column list, entry `defaultField` (1-based) chosen; names `dropped` leave the
    // list afterwards (a chosen one leaves nothing chosen).
    void setColumns(const QStringList& names, int defaultField, const QStringList& dropped = {});
    void selectOperator(int defaultOperator);
    SearchCase searchCase() const;

    // The statement with this panel's condition below its WHERE marker, the search value
    // bound to the query.
    void writeCondition(platform::db::Query& query, const QStringList& lines) const;

private:
    QGridLayout* grid_;
};

#include "framework/searchpanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/db/query.h"

namespace {

QComboBox* dropDownList(QWidget* parent, const char* name, int width) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(false);
    combo->setFixedWidth(width);
    return combo;
}

QRadioButton* radio(QWidget* parent, QVBoxLayout* column, const char* name, const QString& caption) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    column->addWidget(button);
    return button;
}

}  // namespace

SearchPanel::SearchPanel(const QStringList& operators, int height, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Panel1"));
    setFixedHeight(height);
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(4, 2, 4, 2);
    grid_->setHorizontalSpacing(4);
    grid_->setVerticalSpacing(0);
    ComboBox1 = dropDownList(this, "ComboBox1", 140);
    ComboBox2 = dropDownList(this, "ComboBox2", 90);
    ComboBox2->addItems(operators);
    Word_Search = new QLineEdit(this);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    grid_->addWidget(ComboBox1, 0, 0);
    grid_->addWidget(ComboBox2, 0, 1);
    grid_->addWidget(Word_Search, 0, 2);
    auto* cases = new QVBoxLayout;
    cases->setSpacing(0);
    RadioMaiuscula = radio(this, cases, "RadioMaiuscula", QStringLiteral("&Maiúsculas"));
    RadioMinuscula = radio(this, cases, "RadioMinuscula", QStringLiteral("Mi&núsculas"));
    RadioIdentico = radio(this, cases, "RadioIdentico", QStringLiteral("&Idêntico"));
    RadioMaiuscula->setChecked(true);
    grid_->addLayout(cases, 0, 3, 2, 1);
    grid_->setColumnStretch(2, 1);
}

void SearchPanel::setColumns(const QStringList& names, int defaultField, const QStringList& dropped) {
    ComboBox1->clear();
    ComboBox1->addItems(names);
    ComboBox1->setCurrentIndex(defaultField - 1 < names.size() ? defaultField - 1 : -1);
    for (const QString& name : dropped) {
        const int at = ComboBox1->findText(name, Qt::MatchFixedString);
        if (at < 0) continue;
        const bool chosen = at == ComboBox1->currentIndex();
        const QString keep = ComboBox1->currentText();
        ComboBox1->removeItem(at);
        ComboBox1->setCurrentIndex(chosen ? -1 : ComboBox1->findText(keep, Qt::MatchExactly));
    }
}

void SearchPanel::selectOperator(int defaultOperator) {
    ComboBox2->setCurrentIndex(defaultOperator - 1 < ComboBox2->count() ? defaultOperator - 1 : -1);
}

SearchCase SearchPanel::searchCase() const {
    if (RadioMaiuscula->isChecked()) return SearchCase::Upper;
    if (RadioMinuscula->isChecked()) return SearchCase::Lower;
    return SearchCase::Identical;
}

void SearchPanel::writeCondition(platform::db::Query& query, const QStringList& lines) const {
    const QString operador = ComboBox2->currentText();
    const SearchCase folding = searchCase();
    query.setSQL(withCondition(lines, conditionLine(ComboBox1->currentText(), folding, searchComparison(operador))));
    query.ParamByName(kSearchValueParam).setAsString(searchValue(operador, caseFolded(Word_Search->text(), folding)));
}

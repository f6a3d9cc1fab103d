#pragma once

#include "framework/lookupdialog.h"

class SearchPanel;

// A lookup over a wrapped statement with the word search panel: the search writes its
// condition line below the WHERE marker, a title click sorts ascending below the ORDER
// BY marker.
class ColumnSearchDialog : public LookupDialog {
    Q_OBJECT
public:
    struct Behaviour {
        Shape shape;
        int panelHeight;
        QStringList operators;
        bool hideRowid;
        bool autoPick;  // a search finding one row confirms; more go back to the first
    };

    SearchPanel* Panel1;

    QString Predicado(const QString& operador, const QString& valor) const;
    void Search() override;
    void TitleClick(platform::ui::GridColumn* column) override;

protected:
    ColumnSearchDialog(const Behaviour& behaviour, QWidget* owner);

    // Builds the statement, opens it (a failure is raised before anything is shown),
    // shows the dialog and returns column ResultField of the chosen row, or null.
    platform::Variant run(const QString& sql, int resultField, int defaultField, int defaultOperator, pgStyle style,
                          const QString& orderField);
    // The search button, in the tool bar or in the panel.
    virtual QWidget* searchButton() const = 0;
    void FormShow() override;

private:
    Behaviour behaviour_;
};

#pragma once

#include "framework/singleform5.h"
#include "platform/db/query.h"
#include "platform/ui/bandedreport.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"

// The inconsistencies the database's on-line accounting recorded for a failed posting,
// listed and printed.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* owner = nullptr);

    platform::db::Query Q_Inconsistencia;
    platform::ui::DataSource* DS_Inconsistencia;
    platform::ui::GridTableView* cxGrid1DBTableView1;
    QToolButton* B_Imprime;
    QToolButton* B_Visualiza;
    QToolButton* B_SalvaPdf;
    // The printed list, over the same rows as the grid.
    platform::ui::BandedReport Relatorio;
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void FormCreate() override;
    void FormShow() override;
    // Prints the list on the application's selected printer.
    void B_ImprimeClick();
    // Qt's print preview of the list, from which it prints anywhere or goes to a PDF file.
    void B_VisualizaClick();
    // Asks for a file name and writes the list there as PDF.
    void B_SalvaPdfClick();
    void RelatorioBeforePrint();
};

// Opens the recorded inconsistencies and shows them modally when there are any.
void showAccountingInconsistencies();

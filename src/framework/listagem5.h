#pragma once

#include "framework/relatoriodefault5.h"
#include "platform/ui/datagrid.h"

// A plain listing of what a grid shows: one report column per grid column, with the
// grid's titles and widths. Columns that do not fit turn the page to landscape; those
// that still do not fit are left out.
class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    explicit TF_Listagem5(QObject* owner = nullptr);

    platform::ui::report::Band& ColumnHeaderBand1;
    platform::ui::report::Band& DetailBand1;

    void CriaRelatorio(platform::ui::DBGrid& Grid);
    void CriaRelatorio(platform::ui::GridTableView& cxGridTV);
    void CriaRelatorio(platform::ui::GridBandedTableView& cxGridBDTV);

private:
    void addColumns(platform::ui::DataGrid& grid, bool onlyVisible, bool textRight);
    void turnToLandscape();
};

extern TF_Listagem5* F_Listagem5;

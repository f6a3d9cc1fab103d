#include "platform/ui/gridfit.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "platform/ui/datagrid.h"

namespace platform::ui {

namespace {
// Enough rows to judge a column by, few enough to stay quick on a long list.
constexpr int kRowsMeasured = 100;
constexpr int kPadding = 12;
}  // namespace

int contentWidth(const DataGrid& grid, int column) {
    const QTableView& table = grid.table();
    const QFontMetrics header(table.horizontalHeader()->font());
    const QFontMetrics cells(table.font());
    int width = header.horizontalAdvance(grid.Columns()[static_cast<size_t>(column)]->Caption());
    const int rows = std::min(grid.model().rowCount(), kRowsMeasured);
    for (int row = 0; row < rows; ++row) {
        // A group row's caption spans the grid: it asks nothing of this column.
        if (grid.model().isGroupRow(row)) continue;
        width = std::max(width, cells.horizontalAdvance(grid.model().cellText(row, column)));
    }
    return width + kPadding;
}

}  // namespace platform::ui

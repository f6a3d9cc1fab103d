#pragma once

// What a grid cuts short: the title and the cells of a column wider than the room the
// column leaves them (a few pixels go to the cell's margins).

#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>

#include "platform/ui/datagrid.h"

namespace testsupport {

inline QStringList cutTexts(const platform::ui::DataGrid& grid, const platform::ui::GridColumn* column) {
    const int c = grid.indexOf(column);
    const int room = grid.table().columnWidth(c) - 6;
    QStringList cut;
    if (QFontMetrics(grid.table().horizontalHeader()->font()).horizontalAdvance(column->Caption()) > room)
        cut << column->Caption();
    const QFontMetrics cells(grid.table().font());
    for (int row = 0; row < grid.model().rowCount(); ++row) {
        const QString text = grid.model().cellText(row, c);
        if (!grid.model().isGroupRow(row) && cells.horizontalAdvance(text) > room) cut << text;
    }
    return cut;
}

}  // namespace testsupport

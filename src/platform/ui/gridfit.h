#pragma once

namespace platform::ui {

class DataGrid;

// The width that shows a column's title and the texts of its first rows (group rows
// aside) whole.
int contentWidth(const DataGrid& grid, int column);

}  // namespace platform::ui

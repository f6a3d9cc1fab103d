#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <functional>
#include <vector>

#include "platform/ui/datasource.h"
#include "platform/ui/gridcolumn.h"
#include "platform/ui/gridstyles.h"

namespace platform::db {
class Field;
}

namespace platform::ui {

// What a window may change of a cell just before it is drawn.
struct CellDraw {
    GridColumn* column = nullptr;
    int row = 0;  // the dataset's row
    QColor background;
    QColor text;
};

// The rows of a dataset as a table of the grid's columns, read on demand, so a long
// list costs no more than the rows on screen. Grouped lists get a group row above each
// group (always expanded); their rows are ordered by the group values.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(const std::vector<GridColumn*>& columns, QObject* parent);

    void setSource(DataSource* source);
    DataSource* source() const { return source_; }
    platform::db::Dataset* dataset() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The dataset row shown at a grid row (-1 on a group row), and back.
    int datasetRow(int gridRow) const;
    int gridRow(int datasetRow) const;
    bool isGroupRow(int gridRow) const { return datasetRow(gridRow) < 0; }
    // The text a cell shows (group rows: their caption in the first column).
    QString cellText(int gridRow, int column) const;
    platform::db::Field* field(int column) const;
    Qt::Alignment alignment(int column) const;
    bool editable(int gridRow, int column) const;

    // Rebuilds after the columns, their grouping or the rows changed.
    void relayout();

    GridStyles styles;
    int groupTextColumn = 0;  // group rows show their caption from this column on
    bool Editing = true;
    bool ImmediatePost = false;
    std::function<void(CellDraw&)> OnCustomDrawCell;
    std::function<bool(GridColumn* column, int row)> CanEditCell;

private:
    struct Entry {
        int level;  // grouping level of a group row, -1 for a data row
        int row;    // dataset row (of a group row: its first row)
        bool operator==(const Entry&) const = default;
    };
    struct Groups {
        std::vector<Entry> entries;
        std::vector<int> gridRowOf;
    };
    bool grouped() const { return !groupColumns_.empty(); }
    Groups groupRows() const;
    void resolveFields();
    void rowsChangedAt(int row);
    QColor background(int gridRow, int column) const;
    bool writeCell(int gridRow, int column, const platform::Variant& value);

    const std::vector<GridColumn*>& columns_;
    QPointer<DataSource> source_;
    std::vector<int> fieldIndex_;  // per column; -1 when the dataset has no such field
    std::vector<int> groupColumns_;
    std::vector<Entry> entries_;
    std::vector<int> gridRowOf_;
};

}  // namespace platform::ui

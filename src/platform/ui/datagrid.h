#pragma once

#include <QFrame>
#include <functional>
#include <vector>

#include "platform/ui/datasource.h"
#include "platform/ui/gridcolumn.h"
#include "platform/ui/gridmodel.h"
#include "platform/ui/gridstyles.h"

class QLabel;
class QTableView;

namespace platform::ui {

// The three kinds of data grid the windows use: a classic data grid, a table view and a
// banded table view. They show rows alike; listings and key handling tell them apart.
enum class GridKind { Classic, Table, Banded };
enum class SummaryKind { Count, Sum };

namespace internal {
class GridTable;
class FooterBar;
class BandBar;
}  // namespace internal

// A grid over a dataset: follows the dataset's cursor both ways, edits its rows (a
// changed row is posted when the cursor leaves it, or at once with ImmediatePost),
// groups by columns with a group-by box, sums in a footer and paints in the window's
// styles. Rows are read on demand, so a long list opens as fast as a short one.
class DataGrid : public QFrame {
    Q_OBJECT
public:
    DataGrid(GridKind kind, QWidget* parent);
    ~DataGrid() override;

    GridKind Kind() const { return kind_; }
    GridColumn* CreateColumn(const QString& name);
    const std::vector<GridColumn*>& Columns() const { return columns_; }
    GridColumn* ColumnByName(const QString& name) const;
    int indexOf(const GridColumn* column) const;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    GridModel& model() const { return *model_; }
    QTableView& table() const;

    // Options of the grid; all off unless set.
    void setEditing(bool on) { model_->Editing = on; }
    void setImmediatePost(bool on) { model_->ImmediatePost = on; }
    // Tab past the last cell, or Down on the last row, appends a row.
    void setAppending(bool on) { appending_ = on; }
    bool Appending() const { return appending_; }
    // Insert inserts a row before the current one; Ctrl+Delete deletes the current row,
    // asking first while ConfirmDelete holds.
    void setInserting(bool on) { inserting_ = on; }
    bool Inserting() const { return inserting_; }
    void setDeleting(bool on) { deleting_ = on; }
    bool Deleting() const { return deleting_; }
    bool ConfirmDelete = true;
    void setGoToNextCellOnEnter(bool on) { nextCellOnEnter_ = on; }
    bool GoToNextCellOnEnter() const { return nextCellOnEnter_; }
    // The columns share the grid's width in proportion to their widths.
    void setColumnAutoWidth(bool on);
    // A column header dragged into the group-by box groups by that column.
    void setGroupByBox(bool on);
    QWidget* groupByBox() const;
    // Groups by a column after the columns grouped already.
    void groupBy(GridColumn* column);

    // Bands of a banded view: captions over the columns placed in them (GridColumn::setBand),
    // which stand side by side in band order.
    int CreateBand(const QString& caption);
    const QStringList& Bands() const { return bands_; }
    // Where a band's caption stands above the columns, in the grid's coordinates; empty
    // when none of its columns is shown.
    QRect bandRect(int band) const;
    void setHeaderAlignment(Qt::Alignment alignment);
    void setRowHeight(int pixels);
    void setStyles(const GridStyles& styles);
    const GridStyles& styles() const { return model_->styles; }
    std::function<void(CellDraw&)>& OnCustomDrawCell() { return model_->OnCustomDrawCell; }
    std::function<bool(GridColumn*, int)>& CanEditCell() { return model_->CanEditCell; }

    void addFooterSummary(GridColumn* column, SummaryKind kind, const QString& format);
    QString footerText(const GridColumn* column) const;

    GridColumn* FocusedColumn() const;
    void setFocusedColumn(GridColumn* column);
    // The focused column counted among the shown columns (the classic grid's way).
    int SelectedIndex() const;
    void setSelectedIndex(int index);
    int ShownColumnCount() const;

    // The grid that a control (its table, an editor inside it) belongs to, or none.
    static DataGrid* of(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void titleClicked(platform::ui::GridColumn* column);
    void focusedColumnChanged(platform::ui::GridColumn* column);

private:
    friend class internal::GridTable;
    friend class internal::FooterBar;
    friend class internal::BandBar;
    struct Summary {
        GridColumn* column;
        SummaryKind kind;
        QString format;
    };

    bool shown(const GridColumn* column) const;
    std::vector<int> shownColumns() const;
    void applyColumns();
    void fitColumns();
    void syncCurrent();
    void currentMoved(const QModelIndex& current, const QModelIndex& previous);
    void headerClicked(int section);
    void updateGroupByBox();
    // The next focusable cell after (or before) a cell; appends at the end when allowed.
    QModelIndex step(const QModelIndex& from, bool forward);
    QModelIndex stepTo(const QModelIndex& from, bool forward, bool editableOnly);
    QModelIndex appendRow() { return addRow(true); }
    QModelIndex addRow(bool append);
    void deleteRow();
    void placeColumnsInBands();
    int sectionOffset() const;
    bool headerDrag(QEvent* event);
    bool groupByDrop(QEvent* event);

    GridKind kind_;
    std::vector<GridColumn*> columns_;
    GridModel* model_;
    internal::GridTable* table_;
    QLabel* groupByBox_;
    internal::FooterBar* footer_;
    internal::BandBar* bandBar_;
    QStringList bands_;
    std::vector<Summary> summaries_;
    bool appending_ = false;
    bool inserting_ = false;
    bool deleting_ = false;
    int dragSection_ = -1;  // the header pressed, until the mouse moves far enough to drag it
    QPoint dragFrom_;
    bool nextCellOnEnter_ = false;
    bool autoWidth_ = false;
    bool groupByBoxOn_ = false;
    bool syncing_ = false;
    int keptColumn_ = -1;  // the focused column across a reset of the rows
    bool sizing_ = false;  // the grid itself sets the widths
};

// The classic data grid.
class DBGrid : public DataGrid {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr) : DataGrid(GridKind::Classic, parent) {}
};

// The grid suite's table view.
class GridTableView : public DataGrid {
    Q_OBJECT
public:
    explicit GridTableView(QWidget* parent = nullptr) : DataGrid(GridKind::Table, parent) {}
};

// The grid suite's banded table view: hidden columns stay out of its listings.
class GridBandedTableView : public DataGrid {
    Q_OBJECT
public:
    explicit GridBandedTableView(QWidget* parent = nullptr) : DataGrid(GridKind::Banded, parent) {}
};

}  // namespace platform::ui

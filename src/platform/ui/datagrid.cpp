#include "platform/ui/datagrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QMetaProperty>
#include <QMimeData>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/core/numberformat.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/gridbands.h"
#include "platform/ui/gridfit.h"
#include "platform/ui/guard.h"

namespace platform::ui {

using platform::db::DatasetState;

namespace internal {

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Editors: a drop-down list for columns with a pick list, a line editor otherwise.
// Enter ends the edit like Tab when the grid moves on with Enter.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(DataGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        GridColumn* column = grid_.Columns()[static_cast<size_t>(index.column())];
        if (column->PickList().isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        combo->setEditable(!column->PickListOnly());
        combo->addItems(column->PickList());
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentText(index.data(Qt::EditRole).toString().trimmed());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    // An editor left as it opened writes nothing: a new row the operator only passed
    // through (its defaults shown in the editor) is no row of theirs to store.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const QString before = index.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (combo->currentText() != before.trimmed()) model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        const QVariant typed = editor->metaObject()->userProperty().read(editor);
        if (typed.toString() != before) QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress && grid_.GoToNextCellOnEnter() &&
            isEnter(static_cast<QKeyEvent*>(event)->key())) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    DataGrid& grid_;
};

// Headers drawn flat in their column's colour (or the grid's), so a column's own colour
// shows whatever the window's style would paint.
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override {
        const QVariant background = model()->headerData(section, orientation(), Qt::BackgroundRole);
        if (!rect.isValid() || !background.canConvert<QColor>()) return QHeaderView::paintSection(painter, rect, section);
        painter->save();
        painter->setClipRect(rect);
        painter->fillRect(rect, background.value<QColor>());
        painter->setPen(QColor(0xA0, 0xA0, 0xA0));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        QRect textRect = rect.adjusted(3, 0, -3, 0);
        if (isSortIndicatorShown() && sortIndicatorSection() == section) {
            QStyleOptionHeader arrow;
            arrow.initFrom(this);
            arrow.rect = QRect(rect.right() - 14, rect.top(), 12, rect.height());
            arrow.sortIndicator =
                sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
            style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
            textRect.setRight(textRect.right() - 14);
        }
        const QVariant foreground = model()->headerData(section, orientation(), Qt::ForegroundRole);
        painter->setPen(foreground.canConvert<QColor>() ? foreground.value<QColor>() : palette().color(QPalette::ButtonText));
        painter->setFont(font());
        const QString caption = model()->headerData(section, orientation(), Qt::DisplayRole).toString();
        painter->drawText(textRect, int(defaultAlignment()),
                          fontMetrics().elidedText(caption, Qt::ElideRight, textRect.width()));
        painter->restore();
    }
};

class GridTable : public QTableView {
public:
    explicit GridTable(DataGrid& grid) : QTableView(&grid), grid_(grid) {}

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        if (action == MoveNext || action == MovePrevious) {
            QModelIndex next;
            guarded(this, [&] { next = grid_.step(currentIndex(), action == MoveNext); });
            return next.isValid() ? next : currentIndex();
        }
        return QTableView::moveCursor(action, modifiers);
    }

    void keyPressEvent(QKeyEvent* event) override {
        platform::db::Dataset* dataset = grid_.model().dataset();
        const bool lastRow = currentIndex().row() == model()->rowCount() - 1;
        if (isEnter(event->key()) && grid_.GoToNextCellOnEnter() && state() != EditingState) {
            setCurrentIndex(moveCursor(MoveNext, event->modifiers()));
            return;
        }
        if (event->key() == Qt::Key_Down && lastRow && grid_.Appending() && dataset) {
            guarded(this, [&] { setCurrentIndex(grid_.appendRow()); });
            return;
        }
        if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier && grid_.Inserting() && dataset) {
            guarded(this, [&] { setCurrentIndex(grid_.addRow(false)); });
            return;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier && grid_.Deleting() &&
            dataset) {
            guarded(this, [&] { grid_.deleteRow(); });
            return;
        }
        if (event->key() == Qt::Key_Escape && dataset && dataset->State() != DatasetState::Browse) {
            guarded(this, [&] { dataset->Cancel(); });
            return;
        }
        QTableView::keyPressEvent(event);
    }

    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override {
        QTableView::resizeEvent(event);
        grid_.fitColumns();
    }

private:
    DataGrid& grid_;
};

// The summary line under the rows, cell by cell under the shown columns.
class FooterBar : public QWidget {
public:
    explicit FooterBar(DataGrid& grid) : QWidget(&grid), grid_(grid) { hide(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const GridStyles& styles = grid_.styles();
        painter.fillRect(rect(), styles.footer.isValid() ? styles.footer : palette().window().color());
        if (styles.font) painter.setFont(*styles.font);
        painter.setPen(styles.footerText.isValid() ? styles.footerText : palette().windowText().color());
        const QHeaderView* header = grid_.table().horizontalHeader();
        const int offset = grid_.sectionOffset();
        for (const DataGrid::Summary& s : grid_.summaries_) {
            const int section = grid_.indexOf(s.column);
            if (header->isSectionHidden(section)) continue;
            const QRect cell(offset + header->sectionViewportPosition(section), 0, header->sectionSize(section),
                             height());
            painter.drawText(cell.adjusted(3, 0, -3, 0), int(grid_.model().alignment(section)),
                             grid_.footerText(s.column));
        }
    }

private:
    DataGrid& grid_;
};

void GridTable::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0) {
        grid_.footer_->update();
        grid_.bandBar_->update();
    }
}

}  // namespace internal

DataGrid::DataGrid(GridKind kind, QWidget* parent)
    : QFrame(parent),
      kind_(kind),
      model_(new GridModel(columns_, this)),
      table_(new internal::GridTable(*this)),
      groupByBox_(new QLabel(this)),
      footer_(new internal::FooterBar(*this)),
      bandBar_(new internal::BandBar(*this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(groupByBox_);
    layout->addWidget(bandBar_);
    layout->addWidget(table_, 1);
    layout->addWidget(footer_);
    groupByBox_->hide();
    groupByBox_->setAutoFillBackground(true);
    groupByBox_->setContentsMargins(6, 4, 6, 4);
    groupByBox_->setMinimumHeight(24);
    groupByBox_->setAcceptDrops(true);
    groupByBox_->installEventFilter(this);
    table_->setHorizontalHeader(new internal::GridHeader(table_));
    table_->horizontalHeader()->viewport()->installEventFilter(this);
    table_->setModel(model_);
    table_->setItemDelegate(new internal::GridDelegate(*this));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setSectionsClickable(true);
    table_->horizontalHeader()->setHighlightSections(false);
    table_->setWordWrap(false);
    setRowHeight(20);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::currentMoved);
    connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::headerClicked);
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, bandBar_, qOverload<>(&QWidget::update));
    // A width the operator drags stays when the rows are read again.
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (sizing_ || autoWidth_ || size <= 0) return;
        QSignalBlocker quiet(columns_[static_cast<size_t>(section)]);
        columns_[static_cast<size_t>(section)]->setWidth(size);
    });
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] {
                if (table_->currentIndex().column() >= 0) keptColumn_ = table_->currentIndex().column();
            });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        syncCurrent();
    });
    connect(model_, &QAbstractItemModel::dataChanged, footer_, qOverload<>(&QWidget::update));
    connect(model_, &QAbstractItemModel::rowsInserted, footer_, qOverload<>(&QWidget::update));
    connect(model_, &QAbstractItemModel::rowsRemoved, footer_, qOverload<>(&QWidget::update));
}

// The table and the model read the column list, which goes before the children do.
DataGrid::~DataGrid() {
    delete table_;
    delete model_;
}

GridColumn* DataGrid::CreateColumn(const QString& name) {
    auto* column = new GridColumn(name, this);
    columns_.push_back(column);
    connect(column, &GridColumn::changed, this, [this] { model_->relayout(); });
    model_->relayout();
    return column;
}

GridColumn* DataGrid::ColumnByName(const QString& name) const {
    for (GridColumn* c : columns_) {
        if (c->objectName() == name) return c;
    }
    return nullptr;
}

int DataGrid::indexOf(const GridColumn* column) const {
    const auto it = std::find(columns_.begin(), columns_.end(), column);
    return it == columns_.end() ? -1 : static_cast<int>(it - columns_.begin());
}

void DataGrid::setDataSource(DataSource* source) {
    if (DataSource* old = model_->source()) old->disconnect(this);
    model_->setSource(source);
    if (source) connect(source, &DataSource::scrolled, this, &DataGrid::syncCurrent);
    syncCurrent();
}

DataSource* DataGrid::dataSource() const { return model_->source(); }

QTableView& DataGrid::table() const { return *table_; }

bool DataGrid::shown(const GridColumn* column) const { return column->Visible() && column->GroupIndex() < 0; }

std::vector<int> DataGrid::shownColumns() const {
    std::vector<int> out;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (shown(columns_[i])) out.push_back(static_cast<int>(i));
    }
    return out;
}

int DataGrid::ShownColumnCount() const { return static_cast<int>(shownColumns().size()); }

void DataGrid::applyColumns() {
    sizing_ = true;
    QHeaderView* header = table_->horizontalHeader();
    for (size_t i = 0; i < columns_.size(); ++i) {
        const int section = static_cast<int>(i);
        table_->setColumnHidden(section, !shown(columns_[i]));
        header->resizeSection(section, columns_[i]->Width());
    }
    sizing_ = false;
    placeColumnsInBands();
    // Group rows span the grid, so their caption is not cut at the first column.
    table_->clearSpans();
    const std::vector<int> visible = shownColumns();
    model_->groupTextColumn = visible.empty() ? 0 : visible.front();
    const int span = static_cast<int>(columns_.size()) - model_->groupTextColumn;
    const bool grouped = std::any_of(columns_.begin(), columns_.end(), [](auto* c) { return c->GroupIndex() >= 0; });
    for (int row = 0; grouped && row < model_->rowCount(); ++row) {
        if (model_->isGroupRow(row)) table_->setSpan(row, model_->groupTextColumn, 1, span);
    }
    fitColumns();
    updateGroupByBox();
    footer_->update();
}

void DataGrid::fitColumns() {
    if (!autoWidth_) return;
    const std::vector<int> visible = shownColumns();
    const int available = table_->viewport()->width();
    if (visible.empty() || available <= 0) return;
    std::vector<int> widths;
    int fillers = 0;
    for (int i : visible) {
        const GridColumn* c = columns_[static_cast<size_t>(i)];
        widths.push_back(c->Width());
        if (c->FillsSpace()) fillers += c->Width();
    }
    if (fillers > 0) {
        // The others keep to their contents; the filling columns share the rest.
        int kept = 0;
        for (size_t k = 0; k < visible.size(); ++k) {
            const GridColumn* c = columns_[static_cast<size_t>(visible[k])];
            if (c->FillsSpace()) continue;
            // A check box has no text to measure: it keeps its width.
            widths[k] = c->CheckBox() ? c->Width() : contentWidth(*this, visible[k]);
            kept += widths[k];
        }
        const int spare = std::max(available - kept, 0);
        for (size_t k = 0; k < visible.size(); ++k) {
            if (columns_[static_cast<size_t>(visible[k])]->FillsSpace()) widths[k] = widths[k] * spare / fillers;
        }
    }
    int total = 0;
    for (int w : widths) total += w;
    if (total <= 0) return;
    int used = 0;
    for (size_t k = 0; k < visible.size(); ++k) {
        const int width = k + 1 == visible.size() ? available - used : widths[k] * available / total;
        table_->horizontalHeader()->resizeSection(visible[k], width);
        used += width;
    }
}

void DataGrid::setColumnAutoWidth(bool on) {
    autoWidth_ = on;
    table_->horizontalScrollBar()->setEnabled(!on);
    table_->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    fitColumns();
}

void DataGrid::setGroupByBox(bool on) {
    groupByBoxOn_ = on;
    updateGroupByBox();
}

void DataGrid::updateGroupByBox() {
    groupByBox_->setVisible(groupByBoxOn_);
    if (!groupByBoxOn_) return;
    std::vector<GridColumn*> grouped;
    for (GridColumn* c : columns_) {
        if (c->GroupIndex() >= 0) grouped.push_back(c);
    }
    std::stable_sort(grouped.begin(), grouped.end(),
                     [](GridColumn* a, GridColumn* b) { return a->GroupIndex() < b->GroupIndex(); });
    QStringList captions;
    for (GridColumn* c : grouped) captions << c->Caption();
    groupByBox_->setText(captions.join(QStringLiteral("  ›  ")));
}

QWidget* DataGrid::groupByBox() const { return groupByBox_; }

void DataGrid::groupBy(GridColumn* column) {
    if (column->GroupIndex() >= 0) return;
    int next = 0;
    for (GridColumn* c : columns_) next = std::max(next, c->GroupIndex() + 1);
    column->setGroupIndex(next);
}

int DataGrid::sectionOffset() const {
    return table_->frameWidth() + (table_->verticalHeader()->isVisible() ? table_->verticalHeader()->width() : 0);
}

void DataGrid::setHeaderAlignment(Qt::Alignment alignment) {
    table_->horizontalHeader()->setDefaultAlignment(alignment | Qt::AlignVCenter);
}

void DataGrid::setRowHeight(int pixels) { table_->verticalHeader()->setDefaultSectionSize(pixels); }

void DataGrid::setStyles(const GridStyles& styles) {
    model_->styles = styles;
    if (styles.font) {
        table_->setFont(*styles.font);
        footer_->setFont(*styles.font);
    }
    QPalette palette = table_->palette();
    if (styles.content.isValid()) palette.setColor(QPalette::Base, styles.content);
    if (styles.contentText.isValid()) palette.setColor(QPalette::Text, styles.contentText);
    if (styles.selection.isValid()) palette.setColor(QPalette::Highlight, styles.selection);
    if (styles.selectionText.isValid()) palette.setColor(QPalette::HighlightedText, styles.selectionText);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    }
    table_->setPalette(palette);
    QPalette box = groupByBox_->palette();
    if (styles.groupByBox.isValid()) box.setColor(QPalette::Window, styles.groupByBox);
    if (styles.groupByBoxText.isValid()) box.setColor(QPalette::WindowText, styles.groupByBoxText);
    groupByBox_->setPalette(box);
    footer_->update();
    bandBar_->update();
    table_->viewport()->update();
}

void DataGrid::addFooterSummary(GridColumn* column, SummaryKind kind, const QString& format) {
    summaries_.push_back({column, kind, format});
    footer_->setFixedHeight(table_->verticalHeader()->defaultSectionSize() + 2);
    footer_->show();
}

QString DataGrid::footerText(const GridColumn* column) const {
    platform::db::Dataset* dataset = model_->dataset();
    for (const Summary& s : summaries_) {
        if (s.column != column) continue;
        double value = 0;
        if (dataset && s.kind == SummaryKind::Count) value = dataset->viewRowCount();
        if (dataset && s.kind == SummaryKind::Sum) {
            if (platform::db::Field* f = model_->field(indexOf(column))) {
                for (int row = 0; row < dataset->viewRowCount(); ++row) {
                    const platform::Variant v = dataset->viewValue(row, f->Index());
                    if (v.isNumeric()) value += v.toNumber();
                }
            }
        }
        return formatFloat(s.format, value);
    }
    return {};
}

GridColumn* DataGrid::FocusedColumn() const {
    const int column = table_->currentIndex().column();
    return column >= 0 ? columns_[static_cast<size_t>(column)] : nullptr;
}

void DataGrid::setFocusedColumn(GridColumn* column) {
    const int section = indexOf(column);
    if (section < 0) return;
    const int row = std::max(table_->currentIndex().row(), 0);
    table_->setCurrentIndex(model_->index(row, section));
}

int DataGrid::SelectedIndex() const {
    const std::vector<int> visible = shownColumns();
    const auto it = std::find(visible.begin(), visible.end(), indexOf(FocusedColumn()));
    return it == visible.end() ? 0 : static_cast<int>(it - visible.begin());
}

void DataGrid::setSelectedIndex(int index) {
    const std::vector<int> visible = shownColumns();
    if (index < 0 || index >= static_cast<int>(visible.size())) return;
    setFocusedColumn(columns_[static_cast<size_t>(visible[static_cast<size_t>(index)])]);
}

DataGrid* DataGrid::of(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* grid = qobject_cast<DataGrid*>(w)) return grid;
    }
    return nullptr;
}

void DataGrid::syncCurrent() {
    platform::db::Dataset* dataset = model_->dataset();
    if (!dataset || syncing_) return;
    const int row = model_->gridRow(dataset->viewCurrentRow());
    if (row < 0) return;
    int column = table_->currentIndex().column();
    if (column < 0) column = keptColumn_;
    if (column < 0 || table_->isColumnHidden(column)) {
        const std::vector<int> visible = shownColumns();
        column = visible.empty() ? 0 : visible.front();
    }
    syncing_ = true;
    table_->setCurrentIndex(model_->index(row, column));
    syncing_ = false;
}

void DataGrid::currentMoved(const QModelIndex& current, const QModelIndex& previous) {
    if (current.column() != previous.column() && current.column() >= 0) {
        emit focusedColumnChanged(columns_[static_cast<size_t>(current.column())]);
    }
    if (syncing_ || !current.isValid() || current.row() == previous.row()) return;
    platform::db::Dataset* dataset = model_->dataset();
    const int row = model_->datasetRow(current.row());
    if (!dataset || row < 0) return;
    syncing_ = true;
    guarded(this, [&] { dataset->moveToViewRow(row); });
    syncing_ = false;
    // A refused post keeps the cursor on the row being edited.
    if (dataset->Active() && model_->gridRow(dataset->viewCurrentRow()) != current.row()) syncCurrent();
}

void DataGrid::headerClicked(int section) {
    GridColumn* column = columns_[static_cast<size_t>(section)];
    if (column->Focusing()) setFocusedColumn(column);
    emit titleClicked(column);
    // After the window heard the click, the column sorts the other way round.
    const SortOrder next = column->sortOrder() == SortOrder::Ascending ? SortOrder::Descending : SortOrder::Ascending;
    for (GridColumn* c : columns_) {
        if (c != column) c->setSortOrder(SortOrder::None);
    }
    column->setSortOrder(next);
    QHeaderView* header = table_->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(section, next == SortOrder::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

QModelIndex DataGrid::step(const QModelIndex& from, bool forward) {
    // In a grid that is typed into, Tab and Enter go from one editable cell to the next;
    // a grid with none of them walks its cells.
    const QModelIndex editable = stepTo(from, forward, model_->Editing);
    return editable.isValid() || !model_->Editing ? editable : stepTo(from, forward, false);
}

QModelIndex DataGrid::stepTo(const QModelIndex& from, bool forward, bool editableOnly) {
    const int rows = model_->rowCount();
    const int columns = model_->columnCount();
    if (rows == 0 || columns == 0) return {};
    int row = from.isValid() ? from.row() : 0;
    int column = from.isValid() ? from.column() : -1;
    for (int tries = 0; tries < rows * columns + 1; ++tries) {
        column += forward ? 1 : -1;
        if (column >= columns || column < 0) {
            row += forward ? 1 : -1;
            column = forward ? 0 : columns - 1;
        }
        if (row < 0) return {};
        if (row >= rows) {
            return appending_ ? appendRow() : QModelIndex();
        }
        const GridColumn* c = columns_[static_cast<size_t>(column)];
        if (shown(c) && c->Focusing() && !model_->isGroupRow(row) && (!editableOnly || model_->editable(row, column))) {
            return model_->index(row, column);
        }
    }
    return {};
}

// Appends a row, or inserts one before the current row; the focus goes to the first of its
// cells that takes it.
QModelIndex DataGrid::addRow(bool append) {
    platform::db::Dataset* dataset = model_->dataset();
    if (!dataset) return {};
    if (append) {
        dataset->Append();
    } else {
        dataset->Insert();
    }
    const int row = model_->gridRow(dataset->viewCurrentRow());
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (shown(columns_[i]) && columns_[i]->Focusing()) return model_->index(row, static_cast<int>(i));
    }
    return {};
}

}  // namespace platform::ui

namespace platform::ui {

void DataGrid::deleteRow() {
    platform::db::Dataset* dataset = model_->dataset();
    if (!dataset || !dataset->Active() || dataset->viewRowCount() == 0) return;
    if (ConfirmDelete && !ConfirmRecordDelete()) return;
    dataset->Delete();
}

namespace {

// A column header on its way to the group-by box: the grid and the column it comes from.
const QString kColumnMime = QStringLiteral("application/x-prelabel-grid-column");

}  // namespace

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == groupByBox_) return groupByDrop(event) || QFrame::eventFilter(watched, event);
    if (watched == table_->horizontalHeader()->viewport() && groupByBoxOn_ && headerDrag(event)) return true;
    return QFrame::eventFilter(watched, event);
}

bool DataGrid::headerDrag(QEvent* event) {
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse) return false;
    const QPoint at = mouse->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        dragSection_ = table_->horizontalHeader()->logicalIndexAt(at);
        dragFrom_ = at;
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) dragSection_ = -1;
    if (event->type() != QEvent::MouseMove || dragSection_ < 0 || !(mouse->buttons() & Qt::LeftButton) ||
        (at - dragFrom_).manhattanLength() < QApplication::startDragDistance()) {
        return false;
    }
    const int section = std::exchange(dragSection_, -1);
    auto* data = new QMimeData;
    data->setData(kColumnMime, QStringLiteral("%1:%2").arg(quintptr(this)).arg(section).toLatin1());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(table_->horizontalHeader()->grab(
        QRect(table_->horizontalHeader()->sectionViewportPosition(section), 0,
              table_->horizontalHeader()->sectionSize(section), table_->horizontalHeader()->height())));
    drag->exec(Qt::MoveAction);
    return true;
}

bool DataGrid::groupByDrop(QEvent* event) {
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop) {
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList from = QString::fromLatin1(drop->mimeData()->data(kColumnMime)).split(QLatin1Char(':'));
    const int section = from.size() == 2 && from[0] == QString::number(quintptr(this)) ? from[1].toInt() : -1;
    if (section < 0 || section >= static_cast<int>(columns_.size())) return false;
    drop->acceptProposedAction();
    if (event->type() == QEvent::Drop) guarded(this, [&] { groupBy(columns_[static_cast<size_t>(section)]); });
    return true;
}

}  // namespace platform::ui

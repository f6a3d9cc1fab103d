#include "platform/ui/gridmodel.h"

#include <QFont>
#include <algorithm>

#include "platform/core/dateformat.h"
#include "platform/core/numberformat.h"
#include "platform/ui/guard.h"

namespace platform::ui {

using platform::Variant;
using platform::db::FieldType;

namespace {

bool numericType(FieldType type) {
    static const FieldType kNumeric[] = {FieldType::ftSmallint, FieldType::ftInteger, FieldType::ftWord,
                                         FieldType::ftFloat,    FieldType::ftCurrency, FieldType::ftBCD,
                                         FieldType::ftAutoInc,  FieldType::ftLargeint, FieldType::ftFMTBcd};
    return std::find(std::begin(kNumeric), std::end(kNumeric), type) != std::end(kNumeric);
}

// Nulls first, numbers and dates by value, the rest as text.
int compareValues(const Variant& a, const Variant& b) {
    if (a.isEmpty() || b.isEmpty()) return int(!a.isEmpty()) - int(!b.isEmpty());
    const auto numberLike = [](const Variant& v) { return v.isNumeric() || v.kind() == Variant::Kind::DateTime; };
    if (numberLike(a) && numberLike(b)) {
        const double x = a.toNumber(), y = b.toNumber();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.toText().compare(b.toText());
}

QString formatValue(const Variant& value, const QString& format) {
    switch (value.kind()) {
        case Variant::Kind::Integer:
        case Variant::Kind::Float:
            return format.isEmpty() ? floatToText(value.toNumber()) : formatFloat(format, value.toNumber());
        case Variant::Kind::DateTime:
            return format.isEmpty() ? formatDateTime(value.toDateTime()) : formatDatePicture(format, value.toDateTime());
        default: return value.toText();
    }
}

}  // namespace

GridModel::GridModel(const std::vector<GridColumn*>& columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(columns) {}

void GridModel::setSource(DataSource* source) {
    if (source_) source_->disconnect(this);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::reset, this, &GridModel::relayout);
        connect(source_, &DataSource::rowInserted, this, [this](int row) {
            if (grouped()) return relayout();
            beginInsertRows({}, row, row);
            endInsertRows();
        });
        connect(source_, &DataSource::rowRemoved, this, [this](int row) {
            if (grouped()) return relayout();
            beginRemoveRows({}, row, row);
            endRemoveRows();
        });
        connect(source_, &DataSource::rowChanged, this, &GridModel::rowsChangedAt);
        connect(source_, &DataSource::fieldChanged, this, [this] {
            if (platform::db::Dataset* d = dataset()) rowsChangedAt(d->viewCurrentRow());
        });
    }
    relayout();
}

platform::db::Dataset* GridModel::dataset() const {
    platform::db::Dataset* d = source_ ? source_->DataSet() : nullptr;
    return d && d->Active() ? d : nullptr;
}

void GridModel::rowsChangedAt(int row) {
    // A changed row that keeps its place among the groups is repainted, not re-read: a
    // reset would close the editor that wrote it and lose the cell being moved to.
    if (grouped() && groupRows().entries != entries_) return relayout();
    const int at = gridRow(row);
    if (at >= 0) emit dataChanged(index(at, 0), index(at, columnCount() - 1));
}

void GridModel::relayout() {
    beginResetModel();
    resolveFields();
    groupColumns_.clear();
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i]->GroupIndex() >= 0 && fieldIndex_[i] >= 0) groupColumns_.push_back(static_cast<int>(i));
    }
    std::stable_sort(groupColumns_.begin(), groupColumns_.end(),
                     [this](int a, int b) { return columns_[a]->GroupIndex() < columns_[b]->GroupIndex(); });
    Groups groups = groupRows();
    entries_ = std::move(groups.entries);
    gridRowOf_ = std::move(groups.gridRowOf);
    endResetModel();
}

void GridModel::resolveFields() {
    fieldIndex_.assign(columns_.size(), -1);
    platform::db::Dataset* d = dataset();
    if (!d) return;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (platform::db::Field* f = d->FindField(columns_[i]->FieldName())) fieldIndex_[i] = f->Index();
    }
}

GridModel::Groups GridModel::groupRows() const {
    Groups groups;
    platform::db::Dataset* d = dataset();
    if (!d || !grouped()) return groups;
    const int n = d->viewRowCount();
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
    const auto value = [&](int row, int column) { return d->viewValue(row, fieldIndex_[column]); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int c : groupColumns_) {
            if (const int r = compareValues(value(a, c), value(b, c))) return r < 0;
        }
        return false;
    });
    groups.gridRowOf.assign(static_cast<size_t>(n), -1);
    int previous = -1;
    for (int row : order) {
        // A group row opens at every level from the first whose value changed.
        size_t level = 0;
        if (previous >= 0) {
            while (level < groupColumns_.size() &&
                   compareValues(value(previous, groupColumns_[level]), value(row, groupColumns_[level])) == 0) {
                ++level;
            }
        }
        for (; level < groupColumns_.size(); ++level) groups.entries.push_back({static_cast<int>(level), row});
        groups.gridRowOf[static_cast<size_t>(row)] = static_cast<int>(groups.entries.size());
        groups.entries.push_back({-1, row});
        previous = row;
    }
    return groups;
}

int GridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    if (grouped()) return static_cast<int>(entries_.size());
    platform::db::Dataset* d = dataset();
    return d ? d->viewRowCount() : 0;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

int GridModel::datasetRow(int gridRow) const {
    if (!grouped()) return gridRow;
    if (gridRow < 0 || gridRow >= static_cast<int>(entries_.size())) return -1;
    const Entry& e = entries_[static_cast<size_t>(gridRow)];
    return e.level < 0 ? e.row : -1;
}

int GridModel::gridRow(int datasetRow) const {
    if (!grouped()) return datasetRow;
    if (datasetRow < 0 || datasetRow >= static_cast<int>(gridRowOf_.size())) return -1;
    return gridRowOf_[static_cast<size_t>(datasetRow)];
}

platform::db::Field* GridModel::field(int column) const {
    platform::db::Dataset* d = dataset();
    if (!d || column < 0 || column >= static_cast<int>(fieldIndex_.size()) || fieldIndex_[column] < 0) return nullptr;
    return &d->Fields(fieldIndex_[column]);
}

Qt::Alignment GridModel::alignment(int column) const {
    if (auto a = columns_[column]->Alignment()) return *a | Qt::AlignVCenter;
    platform::db::Field* f = field(column);
    return (f && numericType(f->DataType()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QString GridModel::cellText(int gridRow, int column) const {
    platform::db::Dataset* d = dataset();
    if (!d) return {};
    if (grouped() && gridRow >= 0 && gridRow < static_cast<int>(entries_.size())) {
        const Entry& e = entries_[static_cast<size_t>(gridRow)];
        if (e.level >= 0) {
            if (column != groupTextColumn) return {};
            GridColumn* c = columns_[groupColumns_[e.level]];
            const QString text = formatValue(d->viewValue(e.row, fieldIndex_[groupColumns_[e.level]]), c->DisplayFormat());
            return c->Caption() + QStringLiteral(" : ") + text;
        }
    }
    const int row = datasetRow(gridRow);
    if (row < 0 || fieldIndex_[column] < 0 || columns_[column]->CheckBox()) return {};
    return formatValue(d->viewValue(row, fieldIndex_[column]), columns_[column]->DisplayFormat());
}

QColor GridModel::background(int gridRow, int column) const {
    if (isGroupRow(gridRow)) return styles.group;
    QColor color = styles.content;
    if (gridRow % 2 == 1 && styles.contentEven.isValid()) color = styles.contentEven;
    if (columns_[column]->ContentColor().isValid()) color = columns_[column]->ContentColor();
    return color;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    platform::db::Dataset* d = dataset();
    if (!d || !index.isValid()) return {};
    const int column = index.column();
    GridColumn* c = columns_[column];
    const bool group = isGroupRow(index.row());
    switch (role) {
        case Qt::DisplayRole: return cellText(index.row(), column);
        case Qt::EditRole: {
            platform::db::Field* f = field(column);
            return f ? d->viewValue(datasetRow(index.row()), f->Index()).toText() : QString();
        }
        case Qt::CheckStateRole: {
            if (group || !c->CheckBox() || fieldIndex_[column] < 0) return {};
            const Variant v = d->viewValue(datasetRow(index.row()), fieldIndex_[column]);
            return v == c->ValueChecked() || (v.isNumeric() && c->ValueChecked().isNumeric() &&
                                               v.toNumber() == c->ValueChecked().toNumber())
                       ? Qt::Checked
                       : Qt::Unchecked;
        }
        case Qt::TextAlignmentRole: return group ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(alignment(column));
        case Qt::FontRole:
            if (group) {
                QFont font = styles.font.value_or(QFont());
                font.setBold(true);
                return font;
            }
            return styles.font ? QVariant(*styles.font) : QVariant();
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: {
            CellDraw cell{c, datasetRow(index.row()), background(index.row(), column),
                          group ? styles.groupText : styles.contentText};
            if (OnCustomDrawCell && !group) OnCustomDrawCell(cell);
            const QColor& color = role == Qt::BackgroundRole ? cell.background : cell.text;
            return color.isValid() ? QVariant(color) : QVariant();
        }
        default: return {};
    }
}

bool GridModel::editable(int gridRow, int column) const {
    GridColumn* c = columns_[column];
    if (!Editing || c->ReadOnly() || !c->Focusing() || isGroupRow(gridRow) || !field(column)) return false;
    return !CanEditCell || CanEditCell(c, datasetRow(gridRow));
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (isGroupRow(index.row())) return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable(index.row(), index.column())) {
        f |= columns_[index.column()]->CheckBox() ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    }
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !editable(index.row(), index.column())) return false;
    GridColumn* c = columns_[index.column()];
    if (role == Qt::CheckStateRole && c->CheckBox()) {
        const bool checked = value.toInt() == Qt::Checked;
        return writeCell(index.row(), index.column(), checked ? c->ValueChecked() : c->ValueUnchecked());
    }
    if (role != Qt::EditRole) return false;
    return writeCell(index.row(), index.column(), Variant(value.toString()));
}

// Errors (a value the field cannot take, a refused post) go to the application's
// handler; the row stays in edit mode.
bool GridModel::writeCell(int gridRow, int column, const Variant& value) {
    bool written = false;
    guarded(source_, [&] {
        platform::db::Dataset* d = dataset();
        d->moveToViewRow(datasetRow(gridRow));
        if (!source_->startEdit()) return;
        field(column)->setValue(value);
        written = true;
        if (ImmediatePost) d->Post();
    });
    return written;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    GridColumn* c = columns_[section];
    switch (role) {
        case Qt::DisplayRole: return c->Caption();
        case Qt::BackgroundRole: {
            const QColor color = c->HeaderColor().isValid() ? c->HeaderColor() : styles.header;
            return color.isValid() ? QVariant(color) : QVariant();
        }
        case Qt::ForegroundRole: return styles.headerText.isValid() ? QVariant(styles.headerText) : QVariant();
        default: return {};
    }
}

}  // namespace platform::ui

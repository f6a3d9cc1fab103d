#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <optional>

#include "platform/core/variant.h"

namespace platform::ui {

enum class SortOrder { None, Ascending, Descending };

// A column of a data grid: what it shows of which field and how. The grid redraws when
// a setter changes something.
class GridColumn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    GridColumn(const QString& name, QObject* parent);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    QString FieldName() const { return fieldName_; }
    void setFieldName(const QString& name);
    int Width() const { return width_; }
    void setWidth(int width);
    // With the grid's columns fitted to its width: this column takes what the others,
    // kept to their contents, leave.
    bool FillsSpace() const { return fillsSpace_; }
    void setFillsSpace(bool fills);
    bool Visible() const { return visible_; }
    void setVisible(bool visible);
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);
    // A column that cannot be focused is skipped by the keyboard and never edited.
    bool Focusing() const { return focusing_; }
    void setFocusing(bool focusing);
    // Unset: numbers and dates right, the rest left.
    std::optional<Qt::Alignment> Alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    // A number picture (",0" thousands separators, no decimals; ",0.00" two decimals) or,
    // for dates, a date picture.
    QString DisplayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format);

    // A check box in place of the value: checked when the field holds ValueChecked.
    bool CheckBox() const { return checkBox_; }
    void setCheckBox(const platform::Variant& checked, const platform::Variant& unchecked);
    const platform::Variant& ValueChecked() const { return valueChecked_; }
    const platform::Variant& ValueUnchecked() const { return valueUnchecked_; }

    // Values offered in a drop-down list while editing; with ListOnly nothing else.
    QStringList PickList() const { return pickList_; }
    bool PickListOnly() const { return pickListOnly_; }
    void setPickList(const QStringList& items, bool listOnly);

    // The band of a banded view the column stands in, -1 none.
    int Band() const { return band_; }
    void setBand(int band);

    // Grouping level (0 first), -1 none. A grouped column is shown in its group rows.
    int GroupIndex() const { return groupIndex_; }
    void setGroupIndex(int index);
    SortOrder sortOrder() const { return sortOrder_; }
    void setSortOrder(SortOrder order);

    // Invalid colours leave the grid's own.
    QColor HeaderColor() const { return headerColor_; }
    void setHeaderColor(const QColor& color);
    QColor ContentColor() const { return contentColor_; }
    void setContentColor(const QColor& color);

signals:
    void changed();

private:
    template <typename T>
    void update(T& member, const T& value);

    QString caption_;
    QString fieldName_;
    int width_ = 64;
    bool fillsSpace_ = false;
    bool visible_ = true;
    bool readOnly_ = false;
    bool focusing_ = true;
    std::optional<Qt::Alignment> alignment_;
    QString displayFormat_;
    bool checkBox_ = false;
    platform::Variant valueChecked_;
    platform::Variant valueUnchecked_;
    QStringList pickList_;
    bool pickListOnly_ = false;
    int band_ = -1;
    int groupIndex_ = -1;
    SortOrder sortOrder_ = SortOrder::None;
    QColor headerColor_;
    QColor contentColor_;
};

}  // namespace platform::ui

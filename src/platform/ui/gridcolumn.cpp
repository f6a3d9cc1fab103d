/*
 * Holds a grid column's settings and emits changed when they are set, so a listener can bring its
 * view up to date. Setters of a single value go through update, which stays silent when the value
 * is the same. setCheckBox and setPickList store several members and emit once after the last,
 * without comparing.
 */
#include "platform/ui/gridcolumn.h"

namespace platform::ui {

GridColumn::GridColumn(const QString& name, QObject* parent) : QObject(parent) { setObjectName(name); }

// Both arguments must give the same T, which is why setAlignment wraps its value in an optional
// first.
template <typename T>
void GridColumn::update(T& member, const T& value) {
    if (member == value) return;
    // Stored before the signal goes out, so a handler that reads the column finds the new value.
    member = value;
    emit changed();
}

void GridColumn::setCaption(const QString& caption) { update(caption_, caption); }
void GridColumn::setFieldName(const QString& name) { update(fieldName_, name); }
void GridColumn::setWidth(int width) { update(width_, width); }
void GridColumn::setFillsSpace(bool fills) { update(fillsSpace_, fills); }
void GridColumn::setVisible(bool visible) { update(visible_, visible); }
void GridColumn::setReadOnly(bool readOnly) { update(readOnly_, readOnly); }
void GridColumn::setFocusing(bool focusing) { update(focusing_, focusing); }
void GridColumn::setAlignment(Qt::Alignment alignment) { update(alignment_, std::optional(alignment)); }
void GridColumn::setDisplayFormat(const QString& format) { update(displayFormat_, format); }
void GridColumn::setBand(int band) { update(band_, band); }
void GridColumn::setGroupIndex(int index) { update(groupIndex_, index); }
void GridColumn::setSortOrder(SortOrder order) { update(sortOrder_, order); }
void GridColumn::setHeaderColor(const QColor& color) { update(headerColor_, color); }
void GridColumn::setContentColor(const QColor& color) { update(contentColor_, color); }

void GridColumn::setCheckBox(const platform::Variant& checked, const platform::Variant& unchecked) {
    checkBox_ = true;
    valueChecked_ = checked;
    valueUnchecked_ = unchecked;
    emit changed();
}

void GridColumn::setPickList(const QStringList& items, bool listOnly) {
    pickList_ = items;
    pickListOnly_ = listOnly;
    emit changed();
}

}  // namespace platform::ui

/*
 * Places a grid's columns by band and paints the band captions above them. bandRect takes one
 * rectangle around all shown columns of a band, which fits only while they stand side by side;
 * placeColumnsInBands brings about that order by moving header sections. paintEvent asks bandRect
 * afresh for each caption and keeps no positions of its own.
 */
#include "platform/ui/gridbands.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <numeric>

#include "platform/ui/datagrid.h"

namespace platform::ui {

namespace internal {

BandBar::BandBar(DataGrid& grid) : QWidget(&grid), grid_(grid) { hide(); }

void BandBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const GridStyles& styles = grid_.styles();
    const QColor back = styles.header.isValid() ? styles.header : palette().button().color();
    painter.fillRect(rect(), palette().window());
    if (styles.font) painter.setFont(*styles.font);
    for (int band = 0; band < static_cast<int>(grid_.Bands().size()); ++band) {
        // bandRect answers in the grid's coordinates and the painter uses the bar's own, so the
        // bar's position is taken off: with the bar at x 1, a band at x 41 is painted at x 40.
        const QRect cell = grid_.bandRect(band).translated(-pos());
        if (cell.isEmpty()) continue;
        painter.fillRect(cell, back);
        painter.setPen(QColor(0xa0, 0xa0, 0xa0));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(styles.headerText.isValid() ? styles.headerText : palette().buttonText().color());
        painter.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignCenter, grid_.Bands()[band]);
    }
}

}  // namespace internal

int DataGrid::CreateBand(const QString& caption) {
    bands_ << caption;
    bandBar_->setFixedHeight(table().verticalHeader()->defaultSectionSize() + 2);
    bandBar_->setVisible(kind_ == GridKind::Banded);
    applyColumns();
    return static_cast<int>(bands_.size()) - 1;
}

QRect DataGrid::bandRect(int band) const {
    const QHeaderView* header = table().horizontalHeader();
    QRect out;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const int section = static_cast<int>(i);
        if (columns_[i]->Band() != band || header->isSectionHidden(section)) continue;
        // Uniting with the empty start rectangle gives the first column's own; columns at 0 and
        // 100 with widths 100 and 60 end as one rectangle 160 wide.
        out |= QRect(sectionOffset() + header->sectionViewportPosition(section), bandBar_->y(),
                     header->sectionSize(section), bandBar_->height());
    }
    return out;
}

// Columns of one band stand together, bands in their order, columns without a band last.
void DataGrid::placeColumnsInBands() {
    if (bands_.isEmpty()) return;
    std::vector<int> order(columns_.size());
    std::iota(order.begin(), order.end(), 0);
    const auto rank = [this](int i) {
        const int band = columns_[static_cast<size_t>(i)]->Band();
        return band < 0 ? static_cast<int>(bands_.size()) : band;
    };
    // Stable, so columns of one band keep their order in columns_. With two bands, columns in
    // bands 1, 0, -1, 0 rank 1, 0, 2, 0 and come out as 1, 3, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rank(a) < rank(b); });
    QHeaderView* header = table().horizontalHeader();
    for (int visual = 0; visual < static_cast<int>(order.size()); ++visual) {
        // A move shifts the sections in between, so the present visual index is asked for each
        // time. Filling from the left leaves the places already settled untouched.
        header->moveSection(header->visualIndex(order[static_cast<size_t>(visual)]), visual);
    }
    bandBar_->update();
}

}  // namespace platform::ui

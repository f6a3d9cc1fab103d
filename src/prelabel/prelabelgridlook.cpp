/*
 * Builds one fixed set of fonts and colours and puts it on a grid; no state is kept, so a colour
 * changed here reaches each grid the next time the look is applied.
 */
#include "prelabel/prelabelgridlook.h"

#include "platform/ui/datagrid.h"

namespace prelabel {

platform::ui::GridStyles gridStyles() {
    platform::ui::GridStyles styles;
    styles.font = QFont(QStringLiteral("Tahoma"), 10);
    styles.content = Qt::white;
    styles.contentText = Qt::black;
    // Even rows get a faint grey against the white ones, so a line can be followed across the
    // columns.
    styles.contentEven = QColor(0xF1, 0xF0, 0xED);
    styles.header = QColor(0xDE, 0xDE, 0xBC);
    styles.headerText = Qt::black;
    styles.footer = QColor(0xD4, 0xD0, 0xC8);
    styles.footerText = Qt::black;
    styles.group = QColor(0x80, 0x80, 0x80);
    // Black on this grey reads at 5.3:1; the light grey the look once used read at 1.7:1.
    styles.groupText = Qt::black;
    styles.groupByBox = QColor(0x3A, 0x6E, 0xA5);
    styles.groupByBoxText = Qt::white;
    styles.selection = QColor(0x0A, 0x24, 0x6A);
    styles.selectionText = Qt::white;
    return styles;
}

void applyGridLook(platform::ui::DataGrid& grid) {
    grid.setStyles(gridStyles());
    grid.setHeaderAlignment(Qt::AlignHCenter);
    grid.setColumnAutoWidth(true);
}

}  // namespace prelabel

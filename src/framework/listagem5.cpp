/*
 * Builds a report from the columns of a grid: a title in the header band and a field item in the
 * detail band for each column that fits. The CriaRelatorio overloads only choose flags; addColumns
 * does the work. ColumnHeaderBand1 and DetailBand1 are references into QuickRep, so items pushed
 * there are already part of the report. Nothing clears them, so a second call appends to the right
 * of the columns already present.
 */
#include "framework/listagem5.h"

#include <algorithm>

#include "platform/db/dataset.h"

using platform::db::FieldType;
using platform::ui::report::Band;
using platform::ui::report::Item;
using platform::ui::report::ItemKind;

TF_Listagem5* F_Listagem5 = nullptr;

namespace {

constexpr int kGap = 10;
constexpr int kFirstLeft = 4;
constexpr int kLandscapeShift = 328;

const FieldType kNumbers[] = {FieldType::ftSmallint, FieldType::ftInteger, FieldType::ftLargeint, FieldType::ftWord,
                              FieldType::ftFloat,    FieldType::ftCurrency, FieldType::ftBCD};
// The grid views right-align these as well.
const FieldType kViewRight[] = {FieldType::ftString, FieldType::ftFixedChar, FieldType::ftWideString,
                                FieldType::ftDateTime};

template <size_t N>
bool among(const FieldType (&types)[N], FieldType type) {
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

// Returns the band it was given, so that the constructor can set it up and bind the reference
// member in one initializer.
Band& columnHeader(Band& band) {
    band.name = QStringLiteral("ColumnHeaderBand1");
    band.height = 20;
    band.color = QColor(0xC0, 0xC0, 0xC0);
    return band;
}

Band& detail(Band& band) {
    band.name = QStringLiteral("DetailBand1");
    band.height = 17;
    band.color = QColor(Qt::white);
    return band;
}

}  // namespace

TF_Listagem5::TF_Listagem5(QObject* owner)
    : TF_Relatorio_Default5(owner),
      ColumnHeaderBand1(columnHeader(QuickRep.columnHeader)),
      DetailBand1(detail(QuickRep.detail)) {
    setObjectName(QStringLiteral("F_Listagem5"));
    QRBand2.height = 66;
    QRLabel1.geometry.moveTop(40);
    QRImage1.geometry.setHeight(61);
    QRShape2.enabled = false;
    ShapeRodape.enabled = false;
    QRBand4.topEdgeLine = true;
    for (Item& item : QRBand4.items) item.geometry.moveTop(4);
    footerItem("QRLabel5").geometry.moveLeft(393);
    footerItem("QRSysData1").geometry.moveLeft(451);
}

// The flags are onlyVisible and textRight. A string column is therefore left-aligned from a DBGrid
// but right-aligned from the two view types, and only the banded view skips hidden columns.
void TF_Listagem5::CriaRelatorio(platform::ui::DBGrid& Grid) { addColumns(Grid, false, false); }

void TF_Listagem5::CriaRelatorio(platform::ui::GridTableView& cxGridTV) { addColumns(cxGridTV, false, true); }

void TF_Listagem5::CriaRelatorio(platform::ui::GridBandedTableView& cxGridBDTV) { addColumns(cxGridBDTV, true, true); }

// The shift is relative, so a second run would move the footer again; addColumns calls it only
// while the page is still portrait. QRLabel5 goes from 393 to 721 and QRSysData1 from 451 to 779.
void TF_Listagem5::turnToLandscape() {
    QuickRep.landscape = true;
    for (const char* name : {"QRLabel5", "QRSysData1", "QRLabel6", "QRSysData2"}) {
        footerItem(name).geometry.translate(kLandscapeShift, 0);
    }
}

void TF_Listagem5::addColumns(platform::ui::DataGrid& grid, bool onlyVisible, bool textRight) {
    platform::db::Dataset* dataset = grid.dataSource() ? grid.dataSource()->DataSet() : nullptr;
    // A grid without a data source or dataset leaves the report as it was.
    if (!dataset) return;
    QuickRep.dataset = dataset;
    QFont bold = QuickRep.font;
    bold.setBold(true);
    for (platform::ui::GridColumn* column : grid.Columns()) {
        if (onlyVisible && !column->Visible()) continue;
        platform::db::Field* field = dataset->FindField(column->FieldName());
        // A column whose field is not in the dataset is still listed, left-aligned.
        const FieldType type = field ? field->DataType() : FieldType::ftUnknown;
        const bool right = among(kNumbers, type) || (textRight && among(kViewRight, type));
        const Qt::Alignment alignment = right ? Qt::AlignRight : Qt::AlignLeft;
        int left = kFirstLeft;
        // The next column starts kGap after the rightmost title. QRect::right() is the last pixel
        // inside, hence the + 1: a first column at 4 with width 100 ends at 103, and the next
        // starts at 114.
        for (const Item& label : ColumnHeaderBand1.items) left = std::max(left, label.geometry.right() + 1 + kGap);
        const QRect box(left, 2, column->Width(), 16);
        ColumnHeaderBand1.items.push_back({column->objectName(), ItemKind::Text, column->Caption(), box, bold, alignment, false, true});
        DetailBand1.items.push_back({column->objectName(), ItemKind::Field, column->FieldName(), QRect(left, 0, column->Width(), 17),
                                     QuickRep.font, alignment, false, true});
        // The width is tested again after the turn, as the page may now have room. A column that
        // still overflows is taken out of both bands, which keeps titles and fields paired. Its
        // space is free again, so a narrower column after it may still fit; the page stays
        // landscape.
        if (box.right() + 1 > QuickRep.bandWidth() && !QuickRep.landscape) turnToLandscape();
        if (box.right() + 1 > QuickRep.bandWidth()) {
            ColumnHeaderBand1.items.pop_back();
            DetailBand1.items.pop_back();
        }
    }
}

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QTableView>
#include <QToolButton>
#include <QTest>

#include "platform/core/exceptions.h"
#include "platform/core/formatsettings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/lookupcombobox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"

using namespace platform;
using namespace platform::db;
using namespace platform::ui;

namespace {

// Products of two families on a real engine connection, shown in a table view.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        setFormatSettings(FormatSettings{});
        db = Connection::open(QStringLiteral(":memory:"));
        db->execute(QStringLiteral("CREATE TABLE produto (codigo NUMBER(9), familia VARCHAR2(20), "
                                   "descricao VARCHAR2(40), saldo NUMBER(12,3), sel NUMBER(1))"));
        const char* rows[][4] = {{"1", "SUINOS", "Lombo", "1234.5"},  {"2", "BOVINOS", "Picanha", "10"},
                                 {"3", "SUINOS", "Pernil", "20000"},   {"4", "BOVINOS", "Alcatra", "0"}};
        for (auto& r : rows) {
            db->execute(QStringLiteral("INSERT INTO produto VALUES (:c, :f, :d, :s, 0)"),
                        {{QStringLiteral("c"), ftInteger, QString::fromLatin1(r[0])},
                         {QStringLiteral("f"), ftString, QString::fromLatin1(r[1])},
                         {QStringLiteral("d"), ftString, QString::fromLatin1(r[2])},
                         {QStringLiteral("s"), ftFloat, QString::fromLatin1(r[3]).toDouble()}});
        }
        alias.setHandle(db->handle());
        query.setSQL({QStringLiteral("SELECT codigo, familia, descricao, saldo, sel FROM produto ORDER BY codigo")});
        source.setDataSet(&query);
        grid.resize(500, 300);
        sel = grid.CreateColumn(QStringLiteral("colSel"));
        sel->setFieldName(QStringLiteral("SEL"));
        sel->setCheckBox(1, 0);
        codigo = grid.CreateColumn(QStringLiteral("colCodigo"));
        codigo->setFieldName(QStringLiteral("CODIGO"));
        codigo->setReadOnly(true);
        familia = grid.CreateColumn(QStringLiteral("colFamilia"));
        familia->setFieldName(QStringLiteral("FAMILIA"));
        familia->setCaption(QStringLiteral("Família"));
        descricao = grid.CreateColumn(QStringLiteral("colDescricao"));
        descricao->setFieldName(QStringLiteral("DESCRICAO"));
        saldo = grid.CreateColumn(QStringLiteral("colSaldo"));
        saldo->setFieldName(QStringLiteral("SALDO"));
        saldo->setDisplayFormat(QStringLiteral(",0"));
        grid.setDataSource(&source);
        query.Open();
    }

    QStringList column(int index) {
        QStringList out;
        for (int row = 0; row < grid.model().rowCount(); ++row) out << grid.model().cellText(row, index);
        return out;
    }
    int gridRow() const { return grid.table().currentIndex().row(); }
    void key(int k) { QTest::keyClick(&grid.table(), static_cast<Qt::Key>(k)); }
    void setCell(int row, GridColumn* c, const QVariant& v, int role = Qt::EditRole) {
        grid.model().setData(grid.model().index(row, grid.indexOf(c)), v, role);
    }

    std::shared_ptr<Connection> db;
    Database alias{QStringLiteral("Data_Base")};
    Query query;
    DataSource source;
    GridTableView grid;
    GridColumn *sel, *codigo, *familia, *descricao, *saldo;
};

TEST_F(GridTest, ShowsFormattedAlignedCellsAndFollowsTheCursorBothWays) {
    EXPECT_EQ(column(4), (QStringList{"1.235", "10", "20.000", "0"}));
    EXPECT_EQ(column(0), (QStringList{"", "", "", ""}));  // a check box instead of text
    const QModelIndex first = grid.model().index(0, 4);
    EXPECT_EQ(grid.model().data(first, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(grid.model().data(grid.model().index(0, 3), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_EQ(grid.model().data(grid.model().index(0, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(grid.model().flags(grid.model().index(0, 1)) & Qt::ItemIsEditable);

    familia->setVisible(false);
    descricao->setWidth(123);
    EXPECT_TRUE(grid.table().isColumnHidden(2));
    EXPECT_EQ(grid.table().horizontalHeader()->sectionSize(3), 123);
    grid.table().horizontalHeader()->resizeSection(3, 150);  // as the operator drags it
    query.Close();
    query.Open();
    EXPECT_EQ(descricao->Width(), 150);
    EXPECT_EQ(grid.table().horizontalHeader()->sectionSize(3), 150);
    query.setRecNo(3);
    EXPECT_EQ(gridRow(), 2);
    grid.table().setCurrentIndex(grid.model().index(1, 3));
    EXPECT_EQ(query.RecNo(), 2);
    EXPECT_EQ(query.FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("Picanha"));
}

TEST_F(GridTest, GroupsAlwaysExpandedAndKeepsTheCursorOnDataRows) {
    grid.setGroupByBox(true);
    familia->setGroupIndex(0);
    EXPECT_TRUE(grid.table().isColumnHidden(2));
    EXPECT_EQ(column(grid.model().groupTextColumn),
              (QStringList{"Família : BOVINOS", "", "", "Família : SUINOS", "", ""}));
    EXPECT_EQ(column(3), (QStringList{"", "Picanha", "Alcatra", "", "Lombo", "Pernil"}));
    EXPECT_EQ(gridRow(), 4);  // the dataset's first row, Lombo
    grid.table().setCurrentIndex(grid.model().index(2, 3));
    EXPECT_EQ(query.FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("Alcatra"));
    grid.table().setCurrentIndex(grid.model().index(3, 3));  // a group row moves no dataset
    EXPECT_EQ(query.FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("Alcatra"));

    // A second level opens a group row whenever the first level's value changes.
    descricao->setGroupIndex(1);
    EXPECT_EQ(grid.model().rowCount(), 2 + 4 + 4);
    EXPECT_EQ(grid.model().cellText(1, grid.model().groupTextColumn), QStringLiteral(" : Alcatra"));
}

TEST_F(GridTest, FooterCountsAndSumsTheRows) {
    grid.addFooterSummary(codigo, SummaryKind::Count, QStringLiteral("Total:,0"));
    grid.addFooterSummary(saldo, SummaryKind::Sum, QStringLiteral(",0.00"));
    EXPECT_EQ(grid.footerText(codigo), QStringLiteral("Total:4"));
    EXPECT_EQ(grid.footerText(saldo), QStringLiteral("21.244,50"));
    query.Last();
    query.Delete();
    EXPECT_EQ(grid.footerText(codigo), QStringLiteral("Total:3"));
}

TEST_F(GridTest, EditsPostWhenTheRowIsLeftOrAtOnceAndRefusedPostsKeepTheRow) {
    setCell(0, descricao, QStringLiteral("Lombo novo"));
    EXPECT_EQ(query.State(), DatasetState::Edit);
    grid.table().setCurrentIndex(grid.model().index(1, 3));
    EXPECT_EQ(query.State(), DatasetState::Browse);
    EXPECT_TRUE(query.UpdatesPending());
    EXPECT_EQ(grid.model().cellText(0, 3), QStringLiteral("Lombo novo"));

    grid.setImmediatePost(true);
    setCell(1, sel, Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(query.State(), DatasetState::Browse);
    EXPECT_EQ(query.FieldByName(QStringLiteral("sel")).AsInteger(), 1);
    EXPECT_EQ(grid.model().data(grid.model().index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);

    grid.setImmediatePost(false);
    query.BeforePost = [](Dataset& d) {
        if (d.FieldByName(QStringLiteral("saldo")).AsFloat() == 0) abortSilently();
    };
    setCell(2, saldo, QStringLiteral("0"));
    grid.table().setCurrentIndex(grid.model().index(3, 3));
    EXPECT_EQ(query.State(), DatasetState::Edit);
    EXPECT_EQ(gridRow(), 2);
    EXPECT_EQ(query.RecNo(), 3);
}

TEST_F(GridTest, TabAndEnterMoveAcrossCellsAndAppendAtTheEnd) {
    grid.setGoToNextCellOnEnter(true);
    grid.setAppending(true);
    codigo->setFocusing(false);
    familia->setVisible(false);
    grid.show();
    grid.table().setFocus();
    grid.table().setCurrentIndex(grid.model().index(0, 0));
    key(Qt::Key_Tab);
    EXPECT_EQ(grid.FocusedColumn(), descricao);  // read-only, unfocusable and hidden skipped
    key(Qt::Key_Return);
    EXPECT_EQ(grid.FocusedColumn(), saldo);
    key(Qt::Key_Return);
    EXPECT_EQ(gridRow(), 1);
    EXPECT_EQ(grid.FocusedColumn(), sel);

    grid.table().setCurrentIndex(grid.model().index(3, 4));
    key(Qt::Key_Tab);
    EXPECT_EQ(query.State(), DatasetState::Insert);
    EXPECT_EQ(grid.model().rowCount(), 5);
    EXPECT_EQ(gridRow(), 4);
    EXPECT_EQ(grid.FocusedColumn()->objectName(), sel->objectName());
    key(Qt::Key_Escape);  // an untouched new row goes away
    EXPECT_EQ(grid.model().rowCount(), 4);

    grid.table().setCurrentIndex(grid.model().index(3, 3));
    key(Qt::Key_Down);
    EXPECT_EQ(grid.model().rowCount(), 5);
    grid.table().setCurrentIndex(grid.model().index(1, 3));  // dropped again on leaving
    EXPECT_EQ(grid.model().rowCount(), 4);
    EXPECT_EQ(query.FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("Picanha"));
}

TEST_F(GridTest, TitleClicksFocusTheColumnAndToggleItsOrderAfterTheWindowHeardIt) {
    QList<std::pair<GridColumn*, SortOrder>> heard;
    QObject::connect(&grid, &DataGrid::titleClicked, [&](GridColumn* c) { heard.append({c, c->sortOrder()}); });
    const int section = grid.indexOf(descricao);
    grid.table().horizontalHeader()->sectionClicked(section);
    grid.table().horizontalHeader()->sectionClicked(section);
    grid.table().horizontalHeader()->sectionClicked(grid.indexOf(saldo));
    EXPECT_EQ(heard, (QList<std::pair<GridColumn*, SortOrder>>{
                         {descricao, SortOrder::None}, {descricao, SortOrder::Ascending}, {saldo, SortOrder::None}}));
    EXPECT_EQ(descricao->sortOrder(), SortOrder::None);
    EXPECT_EQ(saldo->sortOrder(), SortOrder::Ascending);
    EXPECT_EQ(grid.FocusedColumn(), saldo);
}

TEST_F(GridTest, StylesAndCustomDrawingColourTheCells) {
    GridStyles styles;
    styles.content = QColor(Qt::white);
    styles.contentEven = QColor(0xF1, 0xF0, 0xED);
    grid.setStyles(styles);
    saldo->setContentColor(QColor(0xFF, 0xF8, 0xB3));
    const auto background = [&](int row, GridColumn* c) {
        return grid.model().data(grid.model().index(row, grid.indexOf(c)), Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(background(0, descricao), QColor(Qt::white));
    EXPECT_EQ(background(1, descricao), QColor(0xF1, 0xF0, 0xED));
    EXPECT_EQ(background(1, saldo), QColor(0xFF, 0xF8, 0xB3));
    grid.OnCustomDrawCell() = [](CellDraw& cell) {
        if (cell.column->objectName() == QLatin1String("colDescricao") && cell.row == 2) cell.background = Qt::red;
    };
    EXPECT_EQ(background(2, descricao), QColor(Qt::red));
    EXPECT_EQ(background(3, descricao), QColor(0xF1, 0xF0, 0xED));
}

TEST_F(GridTest, LookupComboListsRowsAndMovesTheListDataset) {
    DBLookupComboBox combo;
    combo.KeyField = QStringLiteral("CODIGO");
    combo.ListField = QStringLiteral("DESCRICAO");
    combo.setListSource(&source);
    int closeUps = 0;
    QObject::connect(&combo, &DBLookupComboBox::closeUp, [&] { ++closeUps; });
    ASSERT_EQ(combo.count(), 4);
    EXPECT_TRUE(combo.KeyValue().isNull());
    combo.setKeyValue(3);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Pernil"));
    EXPECT_EQ(query.RecNo(), 1);  // showing a key moves nothing
    // A click in the list hides it first, then chooses; the closing is reported after both.
    int recNoAtCloseUp = 0;
    QObject::connect(&combo, &DBLookupComboBox::closeUp, [&] { recNoAtCloseUp = query.RecNo(); });
    combo.showPopup();
    combo.hidePopup();
    combo.setCurrentIndex(1);
    EXPECT_EQ(closeUps, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(closeUps, 1);
    EXPECT_EQ(recNoAtCloseUp, 2);
    combo.hidePopup();  // as when its window closes: no list was open
    QCoreApplication::processEvents();
    EXPECT_EQ(closeUps, 1);
    EXPECT_EQ(combo.KeyValue().toInteger(), 2);
    EXPECT_EQ(query.RecNo(), 2);
    query.Close();
    EXPECT_EQ(combo.count(), 0);
}

TEST_F(GridTest, NavigatorInsertsAndDeletesWithoutAsking) {
    DBNavigator navigator;
    navigator.ConfirmDelete = false;
    navigator.setVisibleButtons({NavigateBtn::nbInsert, NavigateBtn::nbDelete});
    navigator.setDataSource(&source);
    EXPECT_FALSE(navigator.button(NavigateBtn::nbPost)->isVisibleTo(&navigator));
    EXPECT_TRUE(navigator.button(NavigateBtn::nbDelete)->isEnabled());
    navigator.button(NavigateBtn::nbInsert)->click();
    EXPECT_EQ(query.State(), DatasetState::Insert);
    EXPECT_EQ(grid.model().rowCount(), 5);
    navigator.button(NavigateBtn::nbDelete)->click();  // deleting a new row drops it
    navigator.button(NavigateBtn::nbDelete)->click();
    EXPECT_EQ(grid.model().rowCount(), 3);
    EXPECT_EQ(query.RecordCount(), 3);
}

TEST_F(GridTest, FieldBoundEditorsShowAndWriteTheCurrentRow) {
    DBEdit edit;
    edit.setDataField(&source, QStringLiteral("DESCRICAO"));
    DBComboBox combo;
    combo.addItems({QStringLiteral("BOVINOS"), QStringLiteral("SUINOS")});
    combo.setDataField(&source, QStringLiteral("FAMILIA"));
    EXPECT_EQ(edit.text(), QStringLiteral("Lombo"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("SUINOS"));
    query.Next();
    EXPECT_EQ(edit.text(), QStringLiteral("Picanha"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("BOVINOS"));
    QTest::keyClicks(&edit, QStringLiteral(" nova"));
    EXPECT_EQ(query.State(), DatasetState::Edit);
    EXPECT_EQ(query.FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("Picanha nova"));
    EXPECT_EQ(grid.model().cellText(1, 3), QStringLiteral("Picanha nova"));
    combo.setCurrentIndex(1);
    EXPECT_EQ(query.FieldByName(QStringLiteral("familia")).AsString(), QStringLiteral("SUINOS"));
    source.AutoEdit = false;
    query.Post();
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_EQ(query.State(), DatasetState::Browse);  // no automatic edit: the row stays
    EXPECT_EQ(edit.text(), QStringLiteral("Picanha nova"));
}

TEST_F(GridTest, BandedViewShowsBandCaptionsOverTheColumnsPlacedInThem) {
    GridBandedTableView banded;
    banded.resize(600, 300);
    GridColumn* columns[4];
    const char* fields[] = {"CODIGO", "DESCRICAO", "FAMILIA", "SALDO"};
    for (int i = 0; i < 4; ++i) {
        columns[i] = banded.CreateColumn(QStringLiteral("c%1").arg(i));
        columns[i]->setFieldName(QString::fromLatin1(fields[i]));
        columns[i]->setWidth(50 + 10 * i);
    }
    const int produto = banded.CreateBand(QStringLiteral("Produto"));
    const int estoque = banded.CreateBand(QStringLiteral("Estoque"));
    columns[0]->setBand(produto);
    columns[1]->setBand(estoque);
    columns[2]->setBand(produto);  // joins its band, ahead of the other band's column
    columns[3]->setBand(estoque);
    banded.setDataSource(&source);
    banded.show();
    QHeaderView* header = banded.table().horizontalHeader();
    EXPECT_EQ(header->visualIndex(0), 0);
    EXPECT_EQ(header->visualIndex(2), 1);
    EXPECT_EQ(header->visualIndex(1), 2);
    EXPECT_EQ(header->visualIndex(3), 3);
    const QRect first = banded.bandRect(produto);
    const QRect second = banded.bandRect(estoque);
    EXPECT_EQ(first.width(), 50 + 70);
    EXPECT_EQ(second.width(), 60 + 80);
    EXPECT_EQ(first.right() + 1, second.left());
    EXPECT_LT(first.bottom(), banded.table().y() + header->y());  // above the column headers
    columns[3]->setVisible(false);
    EXPECT_EQ(banded.bandRect(estoque).width(), 60);
    columns[1]->setVisible(false);
    EXPECT_TRUE(banded.bandRect(estoque).isEmpty());
    EXPECT_EQ(banded.model().cellText(0, 2), QStringLiteral("SUINOS"));  // data stay in their fields
}

TEST_F(GridTest, InsertAndCtrlDeleteChangeRowsOnlyWhereTheGridAllowsIt) {
    grid.table().setFocus();
    query.setRecNo(2);
    key(Qt::Key_Insert);
    EXPECT_EQ(query.State(), DatasetState::Browse);  // not allowed: nothing happens
    QTest::keyClick(&grid.table(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(query.RecordCount(), 4);

    grid.setInserting(true);
    grid.setDeleting(true);
    key(Qt::Key_Insert);
    EXPECT_EQ(query.State(), DatasetState::Insert);
    EXPECT_EQ(grid.model().rowCount(), 5);
    EXPECT_EQ(gridRow(), 1);  // before the row that was current
    EXPECT_EQ(grid.FocusedColumn(), sel);
    query.Cancel();

    int asked = 0;
    int answer = mrCancel;
    setModalAnswerer([&](const ModalRequest& r) -> std::optional<int> {
        ++asked;
        EXPECT_EQ(r.text, QStringLiteral("Excluir o registro?"));
        return answer;
    });
    query.setRecNo(2);
    QTest::keyClick(&grid.table(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(query.RecordCount(), 4);
    answer = mrOk;
    QTest::keyClick(&grid.table(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(column(3), (QStringList{"Lombo", "Pernil", "Alcatra"}));
    key(Qt::Key_Delete);  // without Ctrl the key is no deletion
    EXPECT_EQ(query.RecordCount(), 3);
    setModalAnswerer(nullptr);
}

TEST_F(GridTest, AColumnDroppedIntoTheGroupByBoxGroupsAfterTheOthers) {
    grid.setGroupByBox(true);
    grid.show();
    QWidget* box = grid.groupByBox();
    const auto drop = [&](const QByteArray& payload) {
        QMimeData data;
        data.setData(QStringLiteral("application/x-prelabel-grid-column"), payload);
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent dropped(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &dropped);
        return enter.isAccepted();
    };
    const QByteArray self = QByteArray::number(quintptr(&grid));
    EXPECT_TRUE(drop(self + ":2"));  // Família
    EXPECT_EQ(familia->GroupIndex(), 0);
    EXPECT_TRUE(drop(self + ":3"));
    EXPECT_EQ(descricao->GroupIndex(), 1);
    EXPECT_TRUE(drop(self + ":2"));  // grouped already: stays at its level
    EXPECT_EQ(familia->GroupIndex(), 0);
    EXPECT_FALSE(drop("12345:4"));  // another grid's column
    EXPECT_FALSE(drop(self + ":99"));
    EXPECT_EQ(saldo->GroupIndex(), -1);
    EXPECT_EQ(grid.model().cellText(0, grid.model().groupTextColumn), QStringLiteral("Família : BOVINOS"));
    EXPECT_NE(static_cast<QLabel*>(box)->text().indexOf(QStringLiteral("Família")), -1);
}

TEST_F(GridTest, BoundDateEditorShowsAndWritesTheCurrentRowsDate) {
    db->execute(QStringLiteral("CREATE TABLE prog (id NUMBER(9), dia DATE)"));
    db->execute(QStringLiteral("INSERT INTO prog VALUES (1, :d)"),
                {{QStringLiteral("d"), ftDateTime, DateTime::fromDate(QDate(2024, 5, 10))}});
    db->execute(QStringLiteral("INSERT INTO prog VALUES (2, NULL)"));
    Query prog;
    prog.setSQL({QStringLiteral("SELECT id, dia FROM prog ORDER BY id")});
    DataSource progSource;
    progSource.setDataSet(&prog);
    prog.Open();
    DateEdit edit;
    int changes = 0;
    QObject::connect(&edit, &DateEdit::EditValueChanged, [&] { ++changes; });
    edit.setDataField(&progSource, QStringLiteral("DIA"));
    EXPECT_EQ(edit.text(), QStringLiteral("10/05/2024"));
    prog.Next();
    EXPECT_EQ(edit.text().trimmed(), QString());  // no date: blank
    EXPECT_EQ(changes, 0);
    prog.First();
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_Up);  // the day goes up
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(prog.State(), DatasetState::Edit);
    EXPECT_EQ(prog.FieldByName(QStringLiteral("dia")).Value().toDateTime(), DateTime::fromDate(QDate(2024, 5, 11)));
    prog.Post();
    progSource.AutoEdit = false;
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(prog.State(), DatasetState::Browse);  // a row that cannot be edited shows its date again
    EXPECT_EQ(edit.text(), QStringLiteral("11/05/2024"));
}

TEST(DateEditTest, ReportsTheOperatorsChangesOnly) {
    DateEdit edit;
    int changes = 0;
    QObject::connect(&edit, &DateEdit::EditValueChanged, [&] { ++changes; });
    edit.setDate(DateTime::fromLocal(QDateTime(QDate(2024, 5, 10), QTime(15, 30))));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(edit.Date(), DateTime::fromDate(QDate(2024, 5, 10)));
    EXPECT_EQ(edit.text(), QStringLiteral("10/05/2024"));
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(changes, 1);
}

}  // namespace

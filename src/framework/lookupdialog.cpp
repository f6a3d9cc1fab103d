/*
 * Runs a search dialog: a result grid over Query, with buttons, popup menus and keys that all lead
 * to the same few actions. Confirming and cancelling go through a click on B_OK or B_Cancela,
 * whichever way they were asked for, and end in done with the matching result. Keys take their own
 * path: eventFilter catches them for the whole application, zoneOf says where the focus is, the
 * first matching rule in keys_ is picked and act carries it out. setSearchControls supplies the
 * widgets zoneOf compares with; until then no key counts as pressed in the search text or panel.
 */
#include "framework/lookupdialog.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/toolbar.h"
#include "platform/core/exceptions.h"
#include "platform/ui/gridfit.h"
#include "platform/ui/guard.h"
#include "platform/ui/messagebox.h"

using platform::ui::DataGrid;
using platform::ui::guarded;

namespace {

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

LookupDialog::LookupDialog(const Shape& shape, DataGrid* grid, QWidget* owner)
    : TForm(owner), DataSource1(new platform::ui::DataSource(this)), grid_(grid), keys_(shape.keys) {
    setObjectName(QLatin1String(shape.name));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(shape.size);
    // Without a designed position the placement is left to Qt and the window system.
    if (shape.designedAt) move(*shape.designedAt);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(&Query);

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    toolBar_ = buildToolBar(this, layout_).toolBar;
    B_OK = addToolButton(toolBar_, QStringLiteral("B_OK"), QStringLiteral("&OK"), {});
    B_Cancela = addToolButton(toolBar_, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), {});
    B_Tabela = addToolButton(toolBar_, QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"), {});
    B_Tabela->hide();
    connect(B_OK, &QToolButton::clicked, this, [this] { guarded(this, [this] { B_OKClick(); }); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { guarded(this, [this] { B_CancelaClick(); }); });

    // From here the dialog owns the grid it was handed, and Qt frees it with the other children.
    grid_->setParent(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setEditing(false);
    grid_->table().setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont bold = grid_->table().horizontalHeader()->font();
    bold.setBold(true);
    grid_->table().horizontalHeader()->setFont(bold);
    grid_->setDataSource(DataSource1);
    layout_->addWidget(grid_, 1);
    connect(&grid_->table(), &QTableView::doubleClicked, this, [this] { guarded(this, [this] { GridDblClick(); }); });
    connect(grid_, &DataGrid::titleClicked, this,
            [this](platform::ui::GridColumn* column) { guarded(this, [&] { TitleClick(column); }); });

    // The shortcuts are shown in the menus; the key rules carry them out.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addAction(QLatin1String(shape.searchCaption), this,
                                       [this] { guarded(this, [this] { Search(); }); });
    Pesquisar1->setShortcut(Qt::Key_F3);
    PopupMenu1->addSeparator();
    // The menu entry clicks the button instead of calling the handler, so a disabled button also
    // blocks the menu entry.
    OK1 = PopupMenu1->addAction(QStringLiteral("OK"), B_OK, &QToolButton::click);
    OK1->setShortcut(Qt::Key_Return);
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela"), B_Cancela, &QToolButton::click);
    Cancela1->setShortcut(Qt::Key_Escape);
    grid_->table().setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&grid_->table(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(grid_->table().viewport()->mapToGlobal(at)); });
    // With this option a right click outside the grid opens the same menu.
    if (shape.menuOnWindow) {
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
    }
    // Installed on the application, not on single widgets, so that controls added later by a
    // derived window are covered too.
    qApp->installEventFilter(this);
}

// The general rules go last because eventFilter stops at the first match. With a caller's rule for
// Return in SearchText that searches, Enter searches there and confirms everywhere else.
std::vector<LookupDialog::KeyRule> LookupDialog::withKeysAnywhere(std::vector<KeyRule> rules) {
    rules.push_back({Qt::Key_Return, Zone::Anywhere, KeyAction::Confirm});
    rules.push_back({Qt::Key_F3, Zone::Anywhere, KeyAction::Search});
    rules.push_back({Qt::Key_Escape, Zone::Anywhere, KeyAction::Cancel});
    return rules;
}

// The data source is a child and would outlive the query it listens to.
LookupDialog::~LookupDialog() {
    // Done first, so that no key event reaches eventFilter while the dialog is being taken apart.
    qApp->removeEventFilter(this);
    DataSource1->setDataSet(nullptr);
}

void LookupDialog::B_OKClick() { done(platform::ui::mrOk); }

void LookupDialog::B_CancelaClick() { done(platform::ui::mrCancel); }

void LookupDialog::GridDblClick() { B_OK->click(); }

QToolButton* LookupDialog::addLocalizaButton(QLineEdit* searchText) {
    auto* button = addToolButton(toolBar_, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"), {});
    // The starting state is set by hand, since textChanged reports only later changes.
    button->setEnabled(!searchText->text().isEmpty());
    connect(searchText, &QLineEdit::textChanged, button, [button](const QString& text) { button->setEnabled(!text.isEmpty()); });
    connect(button, &QToolButton::clicked, this, [this] { guarded(this, [this] { Search(); }); });
    addSearchMenu(searchText, QStringLiteral("Localizar"));
    return button;
}

// Decides what follows a search. No rows: returns and the caller goes on. Exactly one: confirms it
// at once. Two or more: leaves the cursor on the first row and calls abortSilently, so the user
// can choose.
void LookupDialog::pickSingleRow() {
    if (Query.IsEmpty()) return;
    Query.First();
    if (Query.RecordCount() == 1) {
        B_OK->click();
        return;
    }
    Query.First();
    platform::abortSilently();
}

// act reads the enabled state of this menu entry, so switching it off also stops searches started
// by F3 or Enter. The B_Localiza button does not look at it; it follows its search text.
void LookupDialog::setSearchEnabled(bool on) { Pesquisar1->setEnabled(on); }

void LookupDialog::setSearchControls(QWidget* text, QWidget* panel) {
    searchText_ = text;
    searchPanel_ = panel;
}

// The menu is a child of the control and goes with it. Its entry runs the same action as a
// SearchThenGrid key rule.
QMenu* LookupDialog::addSearchMenu(QWidget* control, const QString& caption) {
    auto* menu = new QMenu(control);
    QAction* item = menu->addAction(caption, this, [this] { guarded(this, [this] { act(KeyAction::SearchThenGrid); }); });
    item->setShortcut(Qt::Key_Return);
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, menu,
            [menu, control](const QPoint& at) { menu->popup(control->mapToGlobal(at)); });
    return menu;
}

void LookupDialog::showResultColumns(bool hideRowid) {
    const QStringList names = Query.FieldNames();
    // Runs to the larger of the two counts, so existing columns are reused, missing ones created
    // and surplus ones hidden. With 5 fields and 3 columns it adds Column4 and Column5; with 3
    // fields and 5 columns the last two are hidden.
    for (int i = 0; i < std::max<int>(names.size(), static_cast<int>(grid_->Columns().size())); ++i) {
        platform::ui::GridColumn* column = i < static_cast<int>(grid_->Columns().size())
                                               ? grid_->Columns()[static_cast<size_t>(i)]
                                               : grid_->CreateColumn(QStringLiteral("Column%1").arg(i + 1));
        // Past the last field value() gives an empty string, which clears the name and caption of
        // a surplus column.
        const QString name = names.value(i);
        column->setFieldName(name);
        column->setCaption(name);
        column->setVisible(i < names.size() && !(hideRowid && name.toUpper() == QLatin1String("ROWID")));
        if (i < names.size()) column->setWidth(platform::ui::contentWidth(*grid_, i));
    }
}

// ResultField counts from 1 while Fields counts from 0: a ResultField of 1 reads the first column.
platform::Variant LookupDialog::resultValue() {
    return Query.Fields(ResultField - 1).Value();
}

LookupDialog::Zone LookupDialog::zoneOf(QWidget* widget) const {
    // Tested before the panel: a search text lying inside the panel would otherwise be reported as
    // SearchPanel.
    if (searchText_ && widget == searchText_) return Zone::SearchText;
    if (searchPanel_ && searchPanel_->isAncestorOf(widget)) return Zone::SearchPanel;
    if (DataGrid::of(widget) == grid_) return Zone::Grid;
    return Zone::Elsewhere;
}

void LookupDialog::act(KeyAction action) {
    switch (action) {
        case KeyAction::Search:
            if (Pesquisar1->isEnabled()) Search();
            break;
        case KeyAction::SearchThenGrid:
            if (!Pesquisar1->isEnabled()) break;
            // The focus moves only when Search returns normally; if it raises an error, the focus
            // stays where the user was typing.
            Search();
            grid_->table().setFocus();
            break;
        case KeyAction::Confirm: B_OK->click(); break;
        case KeyAction::Cancel: B_Cancela->click(); break;
    }
}

// Keys are read before the focused control sees them, so a grid or an editor cannot
// swallow Enter or Esc.
bool LookupDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only a key press sent to the focused widget of this window counts. Qt offers an ignored key
    // to the parent widgets as well, and without the focus test one press could act twice. Open
    // menus and other dialogs are windows of their own and keep their keys.
    if (event->type() != QEvent::KeyPress || !widget || widget != focusWidget() || widget->window() != this) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter has its own key code; folding it into Return lets one rule serve both.
    const int pressed = isEnter(key->key()) ? int(Qt::Key_Return) : key->key();
    if (pressed != Qt::Key_Return && pressed != Qt::Key_Escape && pressed != Qt::Key_F3) return false;
    const Zone zone = zoneOf(widget);
    for (const KeyRule& rule : keys_) {
        if (rule.key == pressed && (rule.zone == zone || rule.zone == Zone::Anywhere)) {
            guarded(this, [&] { act(rule.action); });
            break;
        }
    }
    // Enter, Esc and F3 are consumed even when no rule matched, so neither the control nor
    // QDialog's own handling of Enter and Esc sees them.
    return true;
}

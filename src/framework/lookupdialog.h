#pragma once

#include <QPoint>
#include <QSize>
#include <optional>
#include <vector>

#include "framework/form.h"
#include "framework/localsortquery.h"
#include "platform/core/variant.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"

class QAction;
class QLineEdit;
class QMenu;
class QToolButton;
class QVBoxLayout;

// Plain pick list or list with the word search panel.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// What the lookup dialogs share: the query shown read-only in a grid, the tool bar with
// OK and Cancela, the grid's popup menu, and keys that act by where the focus is.
class LookupDialog : public TForm {
    Q_OBJECT
public:
    enum class Zone { SearchText, SearchPanel, Grid, Elsewhere, Anywhere };
    enum class KeyAction { Search, SearchThenGrid, Confirm, Cancel };
    struct KeyRule {
        int key;
        Zone zone;
        KeyAction action;
    };
    struct Shape {
        const char* name;
        QSize size;
        std::optional<QPoint> designedAt;  // none: centred on the screen
        const char* searchCaption;         // of the search item of the popup menus
        bool menuOnWindow;                 // the grid's popup menu serves the whole window
        std::vector<KeyRule> keys;  // the first rule that fits acts; a key no rule fits does nothing
    };

    // Rules first, then Enter confirms, F3 searches and Esc cancels wherever the focus is.
    static std::vector<KeyRule> withKeysAnywhere(std::vector<KeyRule> rules);

    ~LookupDialog() override;

    LocalSortQuery Query{QStringLiteral("Data_Base")};
    platform::ui::DataSource* DataSource1;
    QToolButton *B_OK, *B_Cancela, *B_Tabela;
    QMenu* PopupMenu1;  // on the grid
    QAction *Pesquisar1, *OK1, *Cancela1;
    int ResultField = 0;
    bool WordSearch = false;
    QWidget* TableForm = nullptr;

    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void GridDblClick();
    // The search command: the search button, F3, Enter in the search panel.
    virtual void Search() = 0;
    virtual void TitleClick(platform::ui::GridColumn* column) = 0;

protected:
    LookupDialog(const Shape& shape, platform::ui::DataGrid* grid, QWidget* owner);

    QVBoxLayout* mainLayout() const { return layout_; }
    QFrame* toolBar() const { return toolBar_; }
    platform::ui::DataGrid& grid() const { return *grid_; }
    // The search command may run (word search mode).
    void setSearchEnabled(bool on);
    // The controls of the search panel, to tell the zones apart.
    void setSearchControls(QWidget* text, QWidget* panel);
    // A popup menu on a control: Enter searches.
    QMenu* addSearchMenu(QWidget* control, const QString& caption);
    // B_Localiza in the tool bar, enabled while the search text holds something, and
    // the search text's own menu.
    QToolButton* addLocalizaButton(QLineEdit* searchText);
    // After a search: one row confirms, more go back to the first row and end the
    // command silently.
    void pickSingleRow();
    // One grid column per result column, titled with its name; ROWID hidden when asked.
    void showResultColumns(bool hideRowid);
    // Column ResultField of the current row.
    platform::Variant resultValue();
    // Closes Query when the scope ends, however it ends.
    struct CloseQueryAtEnd {
        LookupDialog& dialog;
        ~CloseQueryAtEnd() { dialog.Query.Close(); }
    };

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Zone zoneOf(QWidget* widget) const;
    void act(KeyAction action);

    QVBoxLayout* layout_;
    QFrame* toolBar_;
    platform::ui::DataGrid* grid_;
    std::vector<KeyRule> keys_;
    QWidget* searchText_ = nullptr;
    QWidget* searchPanel_ = nullptr;
};

#pragma once

#include <utility>
#include <vector>

#include "framework/form.h"
#include "platform/db/query.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/windowtranslator.h"

class QAction;
class QFrame;
class QMenu;
class QFrame;
class QToolButton;
class QVBoxLayout;
class TF_FiltroGlobal2;

// The list window the module's windows derive from: tool bar and popup menu, the main
// query, the filter criteria, enabling by data and rights, listing and title sorting.
// Derived windows put their controls into ClientArea and override handlers by name.
class TF_EntryGrid5 : public TForm {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget* owner = nullptr);
    ~TF_EntryGrid5() override;

    QMenu* PopupMenu1;
    QAction *Novo1, *Altera1, *Exclui1, *N1, *Filtro1, *Imprime1, *N2, *Sair1;
    platform::db::Query MainTable{QStringLiteral("Data_Base")};
    platform::db::UpdateSQL UPD_MainTable;
    platform::db::Query Q_Criterio_Filtro2{QStringLiteral("Data_base")};
    platform::db::UpdateSQL Upd_Criterio;
    platform::ui::DataSource* DS_MainTable;
    QFrame *Template_Panel1, *Panel_ToolBar, *Panel_TopToolBar;
    QFrame* ToolBar1;  // the tool bar: a white row of flat buttons
    QToolButton *B_Novo, *B_Altera, *B_Exclui;
    QToolButton *B_Localiza, *B_Pesquisa_Principal, *B_Filtro, *B_Print;
    QToolButton* B_Sair;
    QFrame* Bevel_Panel;
    platform::ui::WindowTranslator* siLang_F_EntryGrid5;
    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // The grid the print button lists, set by a derived window.
    platform::ui::DBGrid* Grid = nullptr;
    platform::ui::GridTableView* cxGridTV = nullptr;
    platform::ui::GridBandedTableView* cxGridBandTV = nullptr;

    QWidget* ClientArea() const { return client_; }

    void FormShow() override;
    void FormClose() override;
    void FormDestroy() override;
    virtual void MainTableAfterOpen();
    virtual void MainTableAfterPost();
    virtual void MainTableAfterDelete();
    virtual void B_NovoClick() {}
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    virtual void B_LocalizaClick();
    virtual void B_Pesquisa_PrincipalClick() {}
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();
    // Returns whether the key was used up.
    virtual bool FormKeyPress(int key);

    void Ativa_Desativa_Botoes();
    // Sorting by a column title: of a classic grid (always ascending), and of a table
    // view (the view's focused column, the other way round from its current order).
    void CliqueTitulo(platform::ui::GridColumn* Column);
    void CliqueTituloCxGrid(platform::ui::DataGrid* pGrid, platform::ui::GridColumn* Column);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QAction* menuItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                      QToolButton* button);
    void sortBy(platform::db::Query& query, const QString& fieldName, const QString& direction);

    QWidget* client_;
    std::vector<std::pair<QAction*, QToolButton*>> menuButtons_;
};

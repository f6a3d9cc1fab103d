#pragma once

#include <QString>

#include "framework/entrygrid5.h"
#include "platform/db/query.h"

class QComboBox;
class QFrame;
class QLabel;

namespace platform::ui {
class DBLookupComboBox;
class DataSource;
class GridColumn;
class GridTableView;
}  // namespace platform::ui

// The pre-label main window: the production line and the printer port, the balance of
// the line's pre-labels per product, and the two windows that print pre-labels. Those
// windows read the chosen line (Q_Empresa's current row) and port from here.
class TF_PreEtiqueta : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_PreEtiqueta(QWidget* owner = nullptr);
    ~TF_PreEtiqueta() override;

    QFrame* Panel1;
    QLabel* Label20;
    platform::ui::DBLookupComboBox* DBLookupComboBox1;
    platform::ui::GridTableView* cxGrid1DBTableView1;
    platform::ui::GridColumn *cxGrid1DBTableView1Column1, *cxGrid1DBTableView1Column2, *cxGrid1DBTableView1Column3;
    platform::ui::GridColumn *cxGrid1DBTableView1Column4, *cxGrid1DBTableView1Column5, *cxGrid1DBTableView1Column6;
    platform::ui::GridColumn *cxGrid1DBTableView1Column7, *cxGrid1DBTableView1Column8;
    platform::db::Query Q_Empresa{QStringLiteral("Data_Base")};
    platform::ui::DataSource* DS_Linha;
    QComboBox* ComboBox1;
    QLabel* Label1;
    platform::ui::GridColumn* cxGrid1DBTableView1ID_TABELA_PCP;
    // Says why the window is empty when the user has no line to work on.
    QLabel* noLinesHint;

    // The port typed here, as every label request carries it.
    QString portaImpressora() const;

    void FormCreate() override;
    void FormDestroy() override;
    void FormShow() override;
    void Q_EmpresaAfterScroll();
    void DBLookupComboBox1CloseUp();
    // The line changed with the list closed: the same as a choice in the list, but the
    // focus stays on the line list so the next arrow key moves on.
    void linhaMudouPeloTeclado();
    void B_LocalizaClick() override;
    void B_Pesquisa_PrincipalClick() override;
    void B_FiltroClick() override;

private:
    double idLinhaProducao();
    // Whether the current line has a setting switched on (1); no line has none.
    bool linhaUsa(const QString& ajuste);
    void mostraOrdemProducao();
    void habilitaEtiquetaQuantidade();
    void carregaSaldo();
    // Shows the message and stops silently when no port was given.
    void exigePorta();
};

extern TF_PreEtiqueta* F_PreEtiqueta;

#pragma once

#include <QStringList>
#include <functional>
#include <memory>

#include "framework/lookupdialog.h"

class QCheckBox;
class QFrame;
class QToolButton;
class SearchPanel;

// What a caller asks of the multi-select search; put back to these values after every
// use, so a caller fills it anew before each Open.
struct TParametrosPesquisa {
    QString Sql;
    platform::Variant ResultField = 1;      // multi-select: counted from 1 after SEL
    platform::Variant DefaultField = 2;
    platform::Variant DefaultOperator = 3;  // "Contendo"
    QString nomeCampoAtivo;                 // status column (1 active, 0 inactive), in capitals
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
    bool EscondeCheckAtivoInativo = false;
};

// The lookup grown for report criteria: ticks several rows (the statement's first
// column SEL), filters by a status column, paints inactive rows red, and answers with
// a list of texts.
class TF_PesquisaGlobal5Report : public LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* owner = nullptr);

    TParametrosPesquisa parametrosPesquisa;
    SearchPanel* Panel1;
    QFrame* pnlAtivo;
    QCheckBox *chkAtivos, *chkInativos;
    QToolButton* B_Localiza;
    platform::ui::GridTableView* cxGrid1DBTableView1;
    platform::ui::GridColumn* grdColunSelecionado;
    platform::ui::GridColumn* grdAtivo;
    QFrame* pnlMultiplasSelecao;
    QToolButton *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao;

    // The answer, owned by the caller; none when the operator cancelled or the dialog
    // could not be prepared.
    std::unique_ptr<QStringList> Open();
    QString Predicado(const QString& operador, const QString& valor) const;

    void Search() override;
    void TitleClick(platform::ui::GridColumn* column) override;
    void GridDblClick() override;
    void done(int result) override;
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

protected:
    void FormShow() override;

private:
    // The grid's data column at a result column's position.
    platform::ui::GridColumn* dataColumn(int resultColumn) const;
    void prepare();
    std::unique_ptr<QStringList> answer();
    void search(bool pick);
    QStringList statement() const;
    void setSelection(const std::function<int(int)>& next);
    bool statusShown() const;
    void resetParameters() { parametrosPesquisa = {}; }
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

#include "prelabel/preetiqueta.h"

#include <QComboBox>

TF_PreEtiqueta* F_PreEtiqueta = nullptr;

TF_PreEtiqueta::TF_PreEtiqueta(QWidget* owner) : TF_EntryGrid5(owner) {
    setObjectName(QStringLiteral("F_PreEtiqueta"));
    setWindowTitle(QStringLiteral("Pré Etiqueta"));
    Panel1 = nullptr;
    Label20 = nullptr;
    DBLookupComboBox1 = nullptr;
    cxGrid1DBTableView1 = nullptr;
    cxGrid1DBTableView1Column1 = cxGrid1DBTableView1Column2 = cxGrid1DBTableView1Column3 = nullptr;
    cxGrid1DBTableView1Column4 = cxGrid1DBTableView1Column5 = cxGrid1DBTableView1Column6 = nullptr;
    cxGrid1DBTableView1Column7 = cxGrid1DBTableView1Column8 = nullptr;
    DS_Linha = nullptr;
    ComboBox1 = new QComboBox(ClientArea());
    ComboBox1->setEditable(true);
    Label1 = nullptr;
    cxGrid1DBTableView1ID_TABELA_PCP = nullptr;
}

TF_PreEtiqueta::~TF_PreEtiqueta() { destroying(); }

QString TF_PreEtiqueta::portaImpressora() const { return ComboBox1->currentText().trimmed(); }

void TF_PreEtiqueta::FormCreate() { TF_EntryGrid5::FormCreate(); }
void TF_PreEtiqueta::FormDestroy() { TF_EntryGrid5::FormDestroy(); }
void TF_PreEtiqueta::FormShow() { TF_EntryGrid5::FormShow(); }
void TF_PreEtiqueta::Q_EmpresaAfterScroll() {}
void TF_PreEtiqueta::DBLookupComboBox1CloseUp() {}
void TF_PreEtiqueta::B_LocalizaClick() { TF_EntryGrid5::B_LocalizaClick(); }
void TF_PreEtiqueta::B_Pesquisa_PrincipalClick() {}
void TF_PreEtiqueta::B_FiltroClick() {}

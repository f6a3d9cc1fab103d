/*
 * Lists the rows of one query in a grid and prints those same rows as a report.
 * showAccountingInconsistencies drives the flow: CreateForm builds the window and runs FormCreate,
 * the query is then read, and the window appears only if rows came back. Grid and report share
 * Q_Inconsistencia, the grid through DS_Inconsistencia and the report directly. The company and
 * period texts are prepared in FormCreate but reach the page header only in RelatorioBeforePrint,
 * so FormCreate must have run before anything is printed.
 */
#include "framework/inconsistenciacontabil.h"

#include <QFileDialog>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "framework/relatorioinconsistencia.h"
#include "framework/toolbar.h"
#include "host/sharedroutines.h"
#include "platform/core/dateformat.h"
#include "platform/core/formatsettings.h"
#include "platform/print/printers.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"

namespace {

// One grid column. The field name serves twice, as the dataset field and as the tail of the
// column's object name, so DATA gives cxGrid1DBTableView1DATA. Captions hold accented letters and
// are read as UTF-8; field names are plain Latin-1.
struct Column {
    const char* caption;
    const char* field;
    int width;
};

// The description takes the rest of the 885 pixels.
const Column kColumns[] = {{"Empresa", "CODIGO_EMPRESA", 76}, {"Data", "DATA", 74},
                           {"Chave", "CHAVE", 69},            {"Espécie", "ESPECIE", 126},
                           {"Documento", "DOCUMENTO", 146},   {"Descrição", "DESCRICAO", 390}};

// The grid suite's Office 11 look: blue-grey headings and footer over white rows.
platform::ui::GridStyles office11() {
    platform::ui::GridStyles styles;
    styles.header = QColor(0xC3, 0xDA, 0xF9);
    styles.headerText = QColor(0x15, 0x42, 0x8B);
    styles.footer = QColor(0xDD, 0xEC, 0xFE);
    styles.footerText = QColor(0x15, 0x42, 0x8B);
    styles.groupByBox = QColor(0x81, 0xA9, 0xE2);
    styles.groupByBoxText = Qt::white;
    styles.selection = QColor(0x31, 0x6A, 0xC5);
    styles.selectionText = Qt::white;
    return styles;
}

// Deleter for a smart pointer to a window. A plain delete would reach FormDestroy only from the
// base destructor, when an override in the derived window can no longer run.
struct Free {
    void operator()(TForm* form) const { FreeForm(form); }
};

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* owner)
    : TF_Single_Form5(owner), Q_Inconsistencia(kDataBase), DS_Inconsistencia(new platform::ui::DataSource(this)) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // The alias descricao is what the DESCRICAO column of the grid shows: the first 250 characters
    // of descricao_erro. The full text still comes along through i.*. The statement is only set
    // here; showAccountingInconsistencies opens it.
    Q_Inconsistencia.setSQL({QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao"),
                             QStringLiteral("  from KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO i"),
                             QStringLiteral(" order by i.data, i.especie")});
    DS_Inconsistencia->setDataSet(&Q_Inconsistencia);
    B_Imprime = addToolButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório"));
    B_Visualiza = addToolButton(ToolBar1, QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                QStringLiteral("Visualizar o relatório"));
    B_SalvaPdf = addToolButton(ToolBar1, QStringLiteral("B_SalvaPdf"), QStringLiteral("&PDF"),
                               QStringLiteral("Salvar o relatório em PDF"));
    for (QToolButton* button : {B_Imprime, B_Visualiza, B_SalvaPdf}) placeBefore(button, B_Sair);
    const std::pair<QToolButton*, void (TF_ProcessarContabilizacaoInconsistencia::*)()> actions[] = {
        {B_Imprime, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick},
        {B_Visualiza, &TF_ProcessarContabilizacaoInconsistencia::B_VisualizaClick},
        {B_SalvaPdf, &TF_ProcessarContabilizacaoInconsistencia::B_SalvaPdfClick}};
    // The member pointer is captured by value because the array is local to the constructor, while
    // the click comes long after it has returned.
    for (const auto& [button, action] : actions) {
        connect(button, &QToolButton::clicked, this,
                [this, action] { platform::ui::guarded(this, [this, action] { (this->*action)(); }); });
    }
    // The layout must contain page header items named pplbEmpresa and pplbPeriodo:
    // RelatorioBeforePrint looks them up by name and uses the result without a null test.
    buildInconsistencyReport(Relatorio);
    Relatorio.dataset = &Q_Inconsistencia;
    Relatorio.BeforePrint = [this] { RelatorioBeforePrint(); };
    cxGrid1DBTableView1 = new platform::ui::GridTableView(ClientArea());
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    for (const Column& c : kColumns) {
        platform::ui::GridColumn* column =
            cxGrid1DBTableView1->CreateColumn(QStringLiteral("cxGrid1DBTableView1") + QString::fromLatin1(c.field));
        column->setCaption(QString::fromUtf8(c.caption));
        column->setFieldName(QString::fromLatin1(c.field));
        column->setWidth(c.width);
    }
    cxGrid1DBTableView1->setHeaderAlignment(Qt::AlignHCenter);
    cxGrid1DBTableView1->setStyles(office11());
    // The count hangs on the first column, so this has to follow the loop that creates the
    // columns; front() of an empty list is undefined.
    cxGrid1DBTableView1->addFooterSummary(cxGrid1DBTableView1->Columns().front(), platform::ui::SummaryKind::Count,
                                          QStringLiteral("Total:,0"));
    cxGrid1DBTableView1->setDataSource(DS_Inconsistencia);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1DBTableView1);
    ClientArea()->setMinimumSize(885, 560);
}

// The base goes first, then the two header texts are fixed for the life of the window. The same
// day stands at both ends of the period, so a day D gives "D a D". An error here reaches the
// caller of CreateForm, which frees the window.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    TF_Single_Form5::FormCreate();
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toNumber());
    const QString today =
        platform::formatDatePicture(platform::formatSettings().shortDateFormat, DataHoraServidor());
    sPeriodoContabil = today + QStringLiteral(" a ") + today;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow() { TF_Single_Form5::FormShow(); }

// Prints without a dialog; the window title becomes the name of the print job.
void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(platform::print::selectedPrinter());
    printer.setDocName(windowTitle());
    Relatorio.print(printer);
}

void TF_ProcessarContabilizacaoInconsistencia::B_VisualizaClick() { platform::ui::previewReport(Relatorio); }

void TF_ProcessarContabilizacaoInconsistencia::B_SalvaPdfClick() {
    QFileDialog dialog(this, QStringLiteral("Salvar o relatório em PDF"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    // Added to a name typed without an extension: "lista" is saved as "lista.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(QStringLiteral("inconsistencias.pdf"));
    // Cancelling writes nothing. The test for an empty list also protects constFirst below, which
    // needs at least one entry.
    if (platform::ui::execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    Relatorio.printToPdf(dialog.selectedFiles().constFirst());
}

// Called by the report through its BeforePrint hook, so the texts are copied at print time and a
// later change of either field shows in the next printout.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint() {
    Relatorio.pageHeader.item(QStringLiteral("pplbEmpresa"))->text = sEmpresaContabil;
    Relatorio.pageHeader.item(QStringLiteral("pplbPeriodo"))->text = sPeriodoContabil;
}

void showAccountingInconsistencies() {
    // The smart pointer frees the window on every way out: after the modal run, when there are no
    // rows, and when opening the query raises an error.
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia, Free> form(
        CreateForm<TF_ProcessarContabilizacaoInconsistencia>());
    // Closing first makes Open run the statement anew, even if the query was already open.
    form->Q_Inconsistencia.Close();
    form->Q_Inconsistencia.Open();
    if (form->Q_Inconsistencia.RecordCount() > 0) platform::ui::execModal(*form);
}

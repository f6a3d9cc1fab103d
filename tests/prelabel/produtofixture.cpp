/*
 * Seeds a small plant, drives the by-product pre-label window through its real controls and
 * collects what reaches a TCP printer. A test normally adds programmes, orders or pieces first and
 * then calls abrir, whose last step refreshes the product list; ticking rows and printing follow.
 * Labels are made by background workers, so the printing helpers wait for them, and TearDown waits
 * again before it removes the windows, the hooks and the alias. Message texts gather in mensagens
 * and exception texts in erros.
 */
#include "produtofixture.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QToolButton>

#include "framework/form.h"
#include "host/sharedroutines.h"
#include "hostdb/hostdb.h"
#include "platform/core/exceptions.h"
#include "platform/core/formatsettings.h"
#include "platform/ui/application.h"
#include "platform/ui/backgroundwork.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"
#include "prelabel/preetiqueta.h"
#include "prelabel/preetiquetaproduto.h"

using namespace produtofixture;
using platform::db::ftDateTime;
using platform::db::ftFloat;
using platform::db::ftString;

namespace {

// One production line to seed. The fields are pasted into the insert as text, not bound as
// parameters.
struct Linha {
    double id;
    // Stands between single quotes in the statement, so it must not contain an apostrophe.
    const char* descricao;
    // Text rather than a number so that it can also be the word null.
    const char* pecas;  // pre_etiqueta_qtd_produtos, as SQL
    // Goes to pre_etiqueta_idalfanumerico.
    int alfa;
    // Goes to pre_etiqueta_id_tabela_pcp.
    int ordem;
};

// The count line has 0 in all three settings, and every other line differs from it in exactly one,
// so a test chooses a mode by choosing a line id.
const Linha kLinhas[] = {
    {kLinhaContagem, "Linha Contagem", "0", 0, 0}, {kLinhaPecas, "Linha Pecas", "1", 0, 0},
    {kLinhaOrdem, "Linha Ordem", "0", 0, 1},       {kLinhaAlfa, "Linha Alfa", "0", 1, 0},
    {kLinhaPecasNula, "Linha Nula", "null", 0, 0},
};

}  // namespace

// Runs the event loop in slices of up to 10 ms instead of blocking, so that what the workers post
// to this thread is handled while they run. Gives up after 60 seconds.
void esperarTrabalhadores() {
    QElapsedTimer clock;
    clock.start();
    while (platform::ui::BackgroundWork::running() > 0 && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // A fatal assertion leaves only this function: after a timeout the caller carries on with the
    // failure recorded.
    ASSERT_EQ(platform::ui::BackgroundWork::running(), 0);
    // The outcomes the workers posted before ending.
    QCoreApplication::processEvents();
}

// Compares the displayed code and returns the first match from the top, or -1. Group rows are
// skipped but still counted, so the result can index the model directly; it holds only until the
// rows are rearranged or refreshed.
int linhaDaGrade(platform::ui::DataGrid& grid, const QString& codigoProduto) {
    const platform::ui::GridModel& model = grid.model();
    const int coluna = grid.indexOf(grid.ColumnByName(QStringLiteral("cxGrid1DBTableView1Column2")));
    for (int row = 0; row < model.rowCount(); ++row) {
        if (!model.isGroupRow(row) && model.cellText(row, coluna) == codigoProduto) return row;
    }
    return -1;
}

// SetUp inserts rows with fixed ids, so an override has to return a database that does not hold
// them yet.
std::shared_ptr<platform::db::Connection> ProdutoFixture::abrirBanco() { return hostdb::openMemory(false); }

void ProdutoFixture::SetUp() {
    platform::setFormatSettings(platform::FormatSettings{});
    db = abrirBanco();
    alias.setHandle(db->handle());
    exec(QStringLiteral("insert into korva_fis.empresa (codigo_empresa, razao_social) values (1, 'Frigorifico Teste')"));
    exec(QStringLiteral("insert into korva.empresas_permitidas (codigo_empresa) values (1)"));
    db->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;"), {{"e", ftFloat, 1.0}});
    // Read once per test and cut to the whole day; programa and pecas count their days from it, so
    // they agree even if midnight passes during the test.
    hoje = DataHoraServidor().wholeDays();
    for (const Linha& l : kLinhas) {
        // Each arg fills the lowest marker left, so the calls must follow the order of the
        // markers. For kLinhaPecas the values become (20, 1, 'Linha Pecas', 1, 1, 700, 1, 0, 0).
        exec(QStringLiteral("insert into korva_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, ativa, "
                            "utiliza_esteira_automatizada, id_layout_pre_etq_produto, pre_etiqueta_qtd_produtos, "
                            "pre_etiqueta_idalfanumerico, pre_etiqueta_id_tabela_pcp) values (%1, 1, '%2', 1, 1, %3, %4, %5, %6)")
                 .arg(l.id)
                 .arg(QString::fromLatin1(l.descricao))
                 .arg(kLayout)
                 .arg(QString::fromLatin1(l.pecas))
                 .arg(l.alfa)
                 .arg(l.ordem));
        exec(QStringLiteral("insert into korva_pcp.usuario_linha_producao (usuario, id_linha_producao) values ('OPERADOR', %1)")
                 .arg(l.id));
    }
    exec(QStringLiteral("insert into korva_pcp.familia (id_familia, codigo_familia, descricao) values (%1, 7, 'Cortes')")
             .arg(kFamilia));
    // The net weight turns kilograms into boxes: 1000 kg at 20 kg a box are 50 boxes.
    exec(QStringLiteral("insert into korva_ven.produto (sequencial_produto, codigo_produto, descricao, peso_liquido) "
                        "values (%1, 'P-KG', 'Picanha', 20)")
             .arg(kProdutoKg));
    exec(QStringLiteral("insert into korva_ven.produto (sequencial_produto, codigo_produto, descricao, peso_liquido) "
                        "values (%1, 'P-CX', 'Costela', 12)")
             .arg(kProdutoCx));
    // The label shows what the stored pre-label row says, found by the box number.
    db->execute(QStringLiteral("insert into korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, id_idioma, "
                               "sql, layout_etiqueta) values (:id, 'Pre etiqueta', 1, 1, 1, :sql, :zpl)"),
                {{"id", ftFloat, kLayout},
                 {"sql", ftString,
                  QStringLiteral("select e.id_pre_etiqueta, pr.codigo_produto, :QUANTIDADE qtd_pc, "
                                 "nvl(to_char(e.id_tabela_pcp), '-') ordem "
                                 "from korva_pcp.pre_etiqueta e, korva_ven.produto pr "
                                 "where e.sequencial_produto = pr.sequencial_produto "
                                 "and e.id_pre_etiqueta = to_number(:NUMERO_CAIXA)")},
                 {"zpl", ftString,
                  QStringLiteral("^XA^FD<<ID_PRE_ETIQUETA>>|<<CODIGO_PRODUTO>>|<<QTD_PC>>|<<ORDEM>>^FS^XZ")}});
    // Collecting an exception does not fail the test, so a test that expects none has to check
    // erros.
    platform::ui::setExceptionHook([this](QObject*, const std::exception& e) { erros << platform::messageOf(e); });
    responder(platform::ui::mrYes);
}

void ProdutoFixture::TearDown() {
    // A test may end with workers still busy; they must finish while the windows and the alias
    // exist.
    esperarTrabalhadores();
    // Null when the test never opened the windows or has already called fechar, which keeps the
    // form from being freed twice.
    if (main) {
        if (janela && janela->isVisible()) janela->close();
        main->hide();
        FreeForm(main);
        F_PreEtiqueta = nullptr;
    }
    // Both hooks capture this fixture. They are removed only after the windows have closed, so a
    // question asked on closing still gets its answer.
    platform::ui::setModalAnswerer(nullptr);
    platform::ui::setExceptionHook(nullptr);
    alias.Close();
}

void ProdutoFixture::responder(int resultado) {
    // The lambda reads janela at each request, so the answerer installed in SetUp also recognises
    // the window that abrir finds later. The null test keeps a request without a window from
    // matching before then.
    platform::ui::setModalAnswerer([this, resultado](const platform::ui::ModalRequest& request) -> std::optional<int> {
        if (janela && request.window == janela) return std::nullopt;  // the window itself is really shown
        mensagens << request.text;
        return resultado;
    });
}

void ProdutoFixture::abrir(double linha, const QString& margem) {
    main = CreateForm<TF_PreEtiqueta>();
    F_PreEtiqueta = main;
    main->show();
    main->ComboBox1->setCurrentText(QStringLiteral("tcp://127.0.0.1:") + QString::number(printer.port()));
    // If the line is not listed, the assertion ends abrir here, before janela is set.
    ASSERT_TRUE(main->Q_Empresa.Locate(QStringLiteral("ID_LINHA_PRODUCAO"), platform::Variant(linha)));
    // The fixture does not create this window: the global must already be set once the main form
    // exists.
    janela = F_PreEtiquetaProduto;
    janela->setLinhaProducao(linha);
    janela->show();
    // The margin goes in before the click so that the refresh works with it.
    janela->edtmargem->setText(margem);
    janela->btnatualizar->click();
}

// Replaces the listener's address that abrir put in the combo box. Waits for the workers but,
// unlike imprimir, not for any connection at the printer.
void ProdutoFixture::imprimirEm(const QString& porta, int etiquetas) {
    abrir(kLinhaContagem);
    main->ComboBox1->setCurrentText(porta);
    marcar(QStringLiteral("P-KG"), etiquetas);
    mensagens.clear();
    janela->B_Print->click();
    esperarTrabalhadores();
}

// Does not wait for the workers, so a test can leave while labels are still being made. Resetting
// main tells TearDown that the form is gone.
void ProdutoFixture::fechar() {
    janela->close();
    main->hide();
    FreeForm(main);
    main = nullptr;
    F_PreEtiqueta = nullptr;
}

// Both edits use the row number found at the start, so ticking must not move the row.
void ProdutoFixture::marcar(const QString& codigoProduto, const QVariant& gerar) {
    platform::ui::DataGrid& grid = *janela->cxGrid1DBTableView1;
    const int row = linhaDaGrade(grid, codigoProduto);
    ASSERT_GE(row, 0) << codigoProduto.toStdString();
    platform::ui::GridModel& model = grid.model();
    const QModelIndex sel = model.index(row, grid.indexOf(janela->cxGrid1DBTableView1Column1));
    ASSERT_TRUE(model.setData(sel, Qt::Checked, Qt::CheckStateRole));
    // Without a second argument the cell stays as it is; a 0 is a valid value and is written.
    if (gerar.isValid()) {
        ASSERT_TRUE(model.setData(model.index(row, grid.indexOf(janela->cxGrid1DBTableView1GERAR)), gerar, Qt::EditRole));
    }
}

std::vector<QByteArray> ProdutoFixture::imprimir(size_t etiquetas) {
    janela->B_Print->click();
    esperarTrabalhadores();
    // Counts one connection per label. A test expecting none passes 0 and gets a limit of 1 second
    // instead of 30.
    return printer.waitForConnections(etiquetas, std::chrono::seconds(etiquetas ? 30 : 1));
}

// Returns the text as displayed, not the raw value. The two markers let a failed comparison show
// whether the row or the column was missing.
QString ProdutoFixture::valor(const QString& codigoProduto, const QString& campo) {
    platform::ui::DataGrid& grid = *janela->cxGrid1DBTableView1;
    const int row = linhaDaGrade(grid, codigoProduto);
    if (row < 0) return QStringLiteral("<none>");
    for (platform::ui::GridColumn* c : grid.Columns()) {
        if (c->FieldName() == campo) return grid.model().cellText(row, grid.indexOf(c));
    }
    return QStringLiteral("<no column>");
}

double ProdutoFixture::programa(double linha, double produto, double quantidade, const char* unidade, int dias,
                                int prioridade) {
    // Shared by all tests in the process, so ids go on growing from 1001 although each test opens
    // its database anew. Use the returned id instead of assuming one.
    static double proximo = 1000;
    const double id = ++proximo;
    db->execute(QStringLiteral("insert into korva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, "
                               "id_familia, data_programacao, data_criacao, prioridade) "
                               "values (:id, 1, :linha, :familia, :dia, :dia, :prioridade)"),
                {{"id", ftFloat, id},
                 {"linha", ftFloat, linha},
                 {"familia", ftFloat, kFamilia},
                 {"dia", ftDateTime, platform::DateTime(hoje.days() + dias)},
                 {"prioridade", ftFloat, prioridade}});
    // Each programme has exactly one item, so the same number serves as the key of both rows.
    db->execute(QStringLiteral("insert into korva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, "
                               "sequencial_produto, quantidade_produzir, tipo_unidade_medida) "
                               "values (:id, :id, :produto, :quantidade, :unidade)"),
                {{"id", ftFloat, id},
                 {"produto", ftFloat, produto},
                 {"quantidade", ftFloat, quantidade},
                 {"unidade", ftString, QString::fromLatin1(unidade)}});
    return id;
}

// The caller chooses the key, so two orders in one test need different ids; programa is an id that
// programa() returned.
void ProdutoFixture::ordem(double idOrdem, double programa, double produto) {
    exec(QStringLiteral("insert into korva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, sequencial_produto) "
                        "values (%1, %2, %3)")
             .arg(idOrdem)
             .arg(programa)
             .arg(produto));
}

// The key comes from the sequence, so a repeated call for the same product and day inserts another
// row instead of changing the first.
void ProdutoFixture::pecas(double produto, int quantidadePecas, int etiquetas, int dias) {
    db->execute(QStringLiteral("insert into korva_pcp.produto_pecas (id_produto_pecas, sequencial_produto, "
                               "quantidade_pecas, quantidade_etiquetas, data_programacao) "
                               "values (korva_pcp.sq_produto_pecas.nextval, :produto, :pecas, :etiquetas, :dia)"),
                {{"produto", ftFloat, produto},
                 {"pecas", ftFloat, quantidadePecas},
                 {"etiquetas", ftFloat, etiquetas},
                 {"dia", ftDateTime, platform::DateTime(hoje.days() + dias)}});
}

// Joins the cells of a row with a bar, so 101 and 50 read 101|50. Rows keep the order of the
// query.
QStringList ProdutoFixture::rows(const QString& sql) {
    QStringList out;
    for (const auto& row : db->execute(sql).rows) {
        QStringList cells;
        for (const platform::Variant& v : row) cells << v.toText();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

void ProdutoFixture::exec(const QString& sql) { db->execute(sql); }

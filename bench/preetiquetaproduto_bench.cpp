// One "&Imprimir" of product pre-labels on the demo plant to a TCP printer: from the
// click to the first byte at the printer, to the last label (all received, in order),
// labels per second end to end (for product pre-labels, until each label's journal row
// says sent), and the longest the GUI thread went without handling its events meanwhile. 500 labels in memory; 300 on a database file, as a station has;
// 50 to a printer that never answers the status asked before and after the order. And
// the quantity window handing over 300 rows of one label each on a database file.

#include <benchmark/benchmark.h>

#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "framework/form.h"
#include "hostdb/hostdb.h"
#include "plantfile.h"
#include "platform/db/database.h"
#include "platform/ui/backgroundwork.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"
#include "prelabel/preetiqueta.h"
#include "prelabel/preetiquetaproduto.h"
#include "prelabel/preetiquetaquantidade.h"
#include "support/tcplistener.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEtiquetasMemoria = 500;
constexpr int kEtiquetasArquivo = 300;
constexpr int kEtiquetasImpressoraMuda = 50;
constexpr int kLinhasQuantidade = 300;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A demo line that prints by count and ties no order, and a product programmed for it
// today.
struct LinhaContagem {
    double linha = 0;
    QString produto;
};

LinhaContagem linhaContagem(platform::db::Connection& db) {
    const auto result = db.execute(QStringLiteral(
        "select l.id_linha_producao, pr.codigo_produto from korva_pcp.linha_producao l, korva_pcp.tabela_pcp t, "
        "korva_pcp.item_tabela_pcp i, korva_ven.produto pr "
        "where nvl(l.pre_etiqueta_qtd_produtos, 1) = 0 and nvl(l.pre_etiqueta_id_tabela_pcp, 0) = 0 "
        "and l.id_layout_pre_etq_produto is not null "
        "and t.id_linha_producao = l.id_linha_producao and t.data_programacao = trunc(sysdate) "
        "and i.id_tabela_pcp = t.id_tabela_pcp and pr.sequencial_produto = i.sequencial_produto "
        "order by l.id_linha_producao, pr.codigo_produto"));
    if (result.rows.empty()) return {};
    return {result.rows[0][0].toNumber(), result.rows[0][1].toText()};
}

// Labels the journal records sent, with the bytes the printer took.
double enviadasNoDiario(platform::db::Connection& db) {
    return db.execute(QStringLiteral("select count(*) from korva_pcp.pre_etiqueta_envio where situacao = 'ENVIADA' and bytes > 0"))
        .rows[0][0]
        .toNumber();
}

// The longest pause between two turns of the GUI thread's event loop while it lives.
class StallMeter {
public:
    StallMeter() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            longest_ = std::max(longest_, millisecondsBetween(last_, now));
            last_ = now;
        });
        last_ = Clock::now();
        timer_.start();
    }
    double longest() const { return longest_; }

private:
    QTimer timer_;
    Clock::time_point last_;
    double longest_ = 0;
};

// The main window on a line, every question answered Yes, for as long as it lives.
struct JanelaPrincipal {
    explicit JanelaPrincipal(const platform::Variant& linha) {
        platform::ui::setModalAnswerer(
            [](const platform::ui::ModalRequest&) { return std::optional<int>(platform::ui::mrYes); });
        F_PreEtiqueta = CreateForm<TF_PreEtiqueta>();
        F_PreEtiqueta->show();
        F_PreEtiqueta->Q_Empresa.Locate(QStringLiteral("ID_LINHA_PRODUCAO"), linha);
    }
    ~JanelaPrincipal() {
        F_PreEtiqueta->hide();
        FreeForm(F_PreEtiqueta);
        F_PreEtiqueta = nullptr;
        platform::ui::setModalAnswerer(nullptr);
    }
    JanelaPrincipal(const JanelaPrincipal&) = delete;
    JanelaPrincipal& operator=(const JanelaPrincipal&) = delete;

    void imprimirEm(const testsupport::TcpListener& printer) const {
        F_PreEtiqueta->ComboBox1->setCurrentText(QStringLiteral("tcp://127.0.0.1:") + QString::number(printer.port()));
    }
};

// One print order from the click, as the operator's (run from the event loop), to the
// last label at the printer.
struct Ordem {
    bool chegou = false;
    double primeiro = 0, devolvido = 0, ultimo = 0, parada = 0;
    std::vector<QByteArray> recebidas;

    void contar(benchmark::State& state, int etiquetas) const {
        state.counters["first_byte_ms"] = primeiro;
        state.counters["last_label_ms"] = ultimo;
        state.counters["click_returns_ms"] = devolvido;
        state.counters["longest_stall_ms"] = parada;
        state.counters["labels_per_s"] = ultimo > 0 ? etiquetas * 1000.0 / ultimo : 0;
    }
};

// `registrado`: when given, the order ends only once it holds (the journal's outcomes are
// written in batches on this thread).
Ordem clicarImprimir(QAbstractButton& imprimir, testsupport::TcpListener& printer, int etiquetas,
                     const std::function<bool()>& registrado = {}) {
    Ordem ordem;
    std::atomic<bool> chegou{false};
    Clock::time_point primeiroByte;
    std::thread espera([&] {
        printer.waitForBytes(1, std::chrono::seconds(60));
        primeiroByte = Clock::now();
        chegou = true;
    });
    const Clock::time_point clique = Clock::now();
    Clock::time_point devolvido;
    {
        const StallMeter medidor;
        QTimer::singleShot(0, [&] {
            imprimir.click();
            devolvido = Clock::now();
        });
        while (devolvido == Clock::time_point{} || platform::ui::BackgroundWork::running() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        ordem.parada = medidor.longest();
    }
    ordem.recebidas = printer.waitForConnections(etiquetas, std::chrono::seconds(60));
    const Clock::time_point limite = Clock::now() + std::chrono::seconds(60);
    while (registrado && !registrado() && Clock::now() < limite)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const Clock::time_point fim = Clock::now();
    espera.join();
    ordem.chegou = chegou;
    ordem.primeiro = millisecondsBetween(clique, primeiroByte);
    ordem.devolvido = millisecondsBetween(clique, devolvido);
    ordem.ultimo = millisecondsBetween(clique, fim);
    return ordem;
}

// `estado`: the printer's answer to the status query; empty, it never answers.
void imprimirPreEtiquetas(benchmark::State& state, const std::shared_ptr<platform::db::Connection>& db, int etiquetas,
                          const QByteArray& estado = testsupport::hostStatusReply(false, false, false)) {
    db->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;"), {{"e", platform::db::ftFloat, 1.0}});
    const LinhaContagem alvo = linhaContagem(*db);
    if (alvo.produto.isEmpty()) {
        state.SkipWithError("the demo plant has no count-mode line with a programme for today");
        return;
    }
    const JanelaPrincipal principal(platform::Variant(alvo.linha));
    TF_PreEtiquetaProduto& janela = *F_PreEtiquetaProduto;
    janela.setLinhaProducao(alvo.linha);
    janela.show();

    Ordem medida;
    double registradas = 0;
    for (auto _ : state) {
        testsupport::TcpListener printer;
        printer.answerHostStatus(estado);
        principal.imprimirEm(printer);
        janela.btnatualizar->click();
        janela.MainTable.Locate(QStringLiteral("CODIGO_PRODUTO"), platform::Variant(alvo.produto));
        janela.MainTable.Edit();
        janela.MainTable.FieldByName(QStringLiteral("SEL")).setAsInteger(1);
        janela.MainTable.FieldByName(QStringLiteral("GERAR")).setAsInteger(etiquetas);
        janela.MainTable.Post();

        registradas += etiquetas;
        const Ordem ordem = clicarImprimir(*janela.B_Print, printer, etiquetas,
                                           [&] { return enviadasNoDiario(*db) >= registradas; });
        const std::vector<QByteArray>& recebidas = ordem.recebidas;
        if (!ordem.chegou || recebidas.size() != static_cast<size_t>(etiquetas)) {
            state.SkipWithError("not every label reached the printer");
            break;
        }
        // The demo layout prints the pre-label number; numbers rise with the requests.
        const auto todas = db->execute(
            QStringLiteral("select to_char(id_pre_etiqueta) from korva_pcp.pre_etiqueta order by id_pre_etiqueta"));
        bool emOrdem = todas.rows.size() >= recebidas.size();
        const size_t primeiraNova = todas.rows.size() - recebidas.size();
        for (size_t i = 0; emOrdem && i < recebidas.size(); ++i) {
            emOrdem = recebidas[i].contains(todas.rows[primeiraNova + i][0].toText().toUtf8());
        }
        if (!emOrdem) {
            state.SkipWithError("the labels did not leave in request order");
            break;
        }
        if (enviadasNoDiario(*db) != registradas) {
            state.SkipWithError("the journal does not record every label sent");
            break;
        }
        medida = ordem;
        state.SetIterationTime(ordem.ultimo / 1000.0);
    }
    medida.contar(state, etiquetas);
    janela.hide();
}

void BM_ImprimirPreEtiquetasProduto(benchmark::State& state) {
    auto db = hostdb::openMemory(true);
    platform::db::Database alias(QStringLiteral("Data_Base"));
    alias.setHandle(db->handle());
    imprimirPreEtiquetas(state, db, kEtiquetasMemoria);
}

void BM_ImprimirPreEtiquetasProdutoImpressoraMuda(benchmark::State& state) {
    auto db = hostdb::openMemory(true);
    platform::db::Database alias(QStringLiteral("Data_Base"));
    alias.setHandle(db->handle());
    imprimirPreEtiquetas(state, db, kEtiquetasImpressoraMuda, QByteArray());
}

void BM_ImprimirPreEtiquetasProdutoArquivo(benchmark::State& state) {
    const PlantFile plant({});
    imprimirPreEtiquetas(state, platform::db::Database::connectionOf(QStringLiteral("Data_Base")), kEtiquetasArquivo);
}

void BM_ImprimirPreEtiquetasQuantidadeArquivo(benchmark::State& state) {
    const PlantFile plant({});
    const auto db = platform::db::Database::connectionOf(QStringLiteral("Data_Base"));
    db->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;"), {{"e", platform::db::ftFloat, 1.0}});
    const auto linhas = db->execute(QStringLiteral(
        "select id_linha_producao from korva_pcp.linha_producao where utiliza_pre_etq_quantidade = 1 "
        "and id_layout_pre_etq_quantidade is not null order by id_linha_producao"));
    if (linhas.rows.empty()) {
        state.SkipWithError("the demo plant has no line with quantity pre-labels");
        return;
    }
    const JanelaPrincipal principal(linhas.rows[0][0]);
    TF_PreEtiquetaQuantidade& janela = *F_PreEtiquetaQuantidade;

    Ordem medida;
    for (auto _ : state) {
        testsupport::TcpListener printer;
        printer.answerHostStatus(testsupport::hostStatusReply(false, false, false));
        principal.imprimirEm(printer);
        // Each showing starts with one new row.
        janela.close();
        janela.show();
        for (int i = 1; i <= kLinhasQuantidade; ++i) {
            if (i > 1) janela.MainTable.Append();
            janela.MainTable.FieldByName(QStringLiteral("NUMERO")).setAsInteger(i);
            janela.MainTable.FieldByName(QStringLiteral("GERAR")).setAsInteger(1);
            janela.MainTable.Post();
        }
        const Ordem ordem = clicarImprimir(*janela.B_Print, printer, kLinhasQuantidade);
        if (!ordem.chegou || ordem.recebidas.size() != static_cast<size_t>(kLinhasQuantidade)) {
            state.SkipWithError("not every row's label reached the printer");
            break;
        }
        medida = ordem;
        state.SetIterationTime(ordem.ultimo / 1000.0);
    }
    medida.contar(state, kLinhasQuantidade);
    janela.close();
}

}  // namespace

BENCHMARK(BM_ImprimirPreEtiquetasProduto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImprimirPreEtiquetasProdutoImpressoraMuda)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImprimirPreEtiquetasProdutoArquivo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImprimirPreEtiquetasQuantidadeArquivo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The journal of pre-labels handed over to printers: what it records for each label,
// and what the by-product window offers when it finds pre-labels of this station that
// were never confirmed printed.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <QPushButton>
#include <QTimer>
#include <QTableWidget>

#include "framework/form.h"
#include "host/sharedroutines.h"
#include "hostdb/demoplant.h"
#include "hostdb/hostdb.h"
#include "platform/db/database.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"
#include "prelabel/preetiqueta.h"
#include "prelabel/labeljournal.h"
#include "prelabel/preetiquetaproduto.h"
#include "prelabel/unconfirmeddialog.h"
#include "produtofixture.h"
#include "support/qstringprinter.h"
#include "support/serverdatabase.h"

using namespace produtofixture;
using testsupport::TcpListener;

namespace {

QString porta(const TcpListener& printer) { return QStringLiteral("tcp://127.0.0.1:") + QString::number(printer.port()); }

// The pre-label number a label printed, from the test layout "^XA^FD<id>|…".
QString numeroImpresso(const QByteArray& label) {
    return QString::fromUtf8(label).section(QStringLiteral("^FD"), 1).section(QLatin1Char('|'), 0, 0);
}

}  // namespace

using LabelJournal = ProdutoFixture;

// Each label's row: pending with its pre-label, then sent with the bytes the printer
// took, or failed with the port's message (the labels after a failure were not tried).
TEST_F(LabelJournal, RecordsEachLabelsOutcomeWithThePortAndTheBytes) {
    const struct {
        const char* printer;
        TcpListener::Mode mode;
        size_t refuseAfter;
        int sent;
        const char* failure;
    } cases[] = {
        {"takes every label", TcpListener::Mode::Collect, SIZE_MAX, 6, ""},
        {"closes after 2 labels", TcpListener::Mode::Collect, 2, 2, "Problemas ao abrir a porta %1 da impressora !"},
        {"cuts the label short", TcpListener::Mode::CutShort, SIZE_MAX, 0, "Problemas ao fechar a conexão com a impressora !"},
    };
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printer);
        exec(QStringLiteral("delete from korva_pcp.pre_etiqueta_envio"));
        TcpListener impressora(0, c.mode);
        if (c.refuseAfter != SIZE_MAX) impressora.refuseAfter(c.refuseAfter);
        imprimirEm(porta(impressora), 6);
        const std::vector<QByteArray> recebidas = impressora.waitForConnections(c.sent, std::chrono::seconds(5));
        QStringList esperadas;
        for (int i = 0; i < 6; ++i) {
            const bool enviada = i < c.sent;
            const QString mensagem = i == c.sent ? QString::fromUtf8(c.failure).replace(QStringLiteral("%1"), porta(impressora)) : QString();
            const QString bytes = enviada ? QString::number(recebidas.at(i).size()) : QStringLiteral("0");
            esperadas << QStringLiteral("%1|%2|OPERADOR|%3|700|%4|%5|%6")
                             .arg(NomeEstacao(), porta(impressora), enviada ? QStringLiteral("ENVIADA") : QStringLiteral("FALHA"),
                                  bytes, mensagem)
                             .arg(enviada ? numeroImpresso(recebidas.at(i)) : QString());
        }
        EXPECT_EQ(rows(QStringLiteral("select estacao, porta, usuario, situacao, id_layout_exp, bytes, mensagem, "
                                      "decode(situacao, 'ENVIADA', to_char(id_pre_etiqueta)) from korva_pcp.pre_etiqueta_envio "
                                      "where data_entrega is not null and data_situacao is not null "
                                      "order by id_pre_etiqueta")),
                  esperadas);
        // The failed ones were taken back: nothing is left unconfirmed.
        EXPECT_EQ(rows(QStringLiteral("select count(*) from korva_pcp.pre_etiqueta e, korva_pcp.pre_etiqueta_envio j "
                                      "where j.id_pre_etiqueta = e.id_pre_etiqueta and j.situacao <> 'ENVIADA'")),
                  QStringList{QStringLiteral("0")});
        fechar();
    }
}

// The printer has the labels: a journal that cannot record their outcome (a full disk)
// is told once in the order's message, the labels stay printed and stored, and their
// rows stay pending, to be offered again.
TEST_F(LabelJournal, AnOutcomeThatCannotBeRecordedIsToldAndLeavesThePreLabelsPending) {
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    exec(QStringLiteral("CREATE TEMP TRIGGER diario_cheio BEFORE UPDATE ON korva_pcp.pre_etiqueta_envio "
                        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    imprimirEm(porta(printer), 3);
    EXPECT_EQ(printer.waitForConnections(3, std::chrono::seconds(5)).size(), 3u);
    EXPECT_EQ(mensagens, (QStringList{QStringLiteral("Deseja enviar os dados para impressora?"),
                                      QStringLiteral("Impressão finalizada\rNão foi possível registrar o resultado das "
                                                     "etiquetas: database or disk is full")}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("P-KG"), QStringLiteral("IMPRESSAS")), QStringLiteral("3"));
    EXPECT_EQ(rows(QStringLiteral("select situacao, count(*) from korva_pcp.pre_etiqueta_envio e, korva_pcp.pre_etiqueta p "
                                  "where p.id_pre_etiqueta = e.id_pre_etiqueta group by situacao")),
              QStringList{QStringLiteral("PENDENTE|3")});
    fechar();
}

// A journal row that cannot be stored (a full disk): its pre-label is not stored either,
// and nothing is sent; the database's message reaches the operator.
TEST_F(LabelJournal, APreLabelWhoseJournalRowCannotBeStoredIsNotStoredEither) {
    programa(kLinhaContagem, kProdutoKg, 1000, "P");
    exec(QStringLiteral("CREATE TEMP TRIGGER diario_recusado BEFORE INSERT ON korva_pcp.pre_etiqueta_envio "
                        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    imprimirEm(porta(printer), 3);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from korva_pcp.pre_etiqueta")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(printer.connectionCount(), 0u);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(QStringLiteral("disk is full"))) << erros[0].toStdString();
    fechar();
}

namespace {

// What the operator chooses in the list of unconfirmed pre-labels; Later is answered by
// the real dialog's own button.
enum class Escolha { PrintNow, TakeBack, Later };

// Clicks the button of the dialog on screen whose text is `texto`, once it is there.
void clicarQuandoAberto(const QString& texto) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, texto] {
        auto* dialog = dynamic_cast<preetiqueta::UnconfirmedDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == texto) button->click();
        }
        timer->deleteLater();
        timer->stop();
    });
    timer->start();
}

}  // namespace

// Opening the window finds this station's pre-labels stored and never confirmed printed
// (pending, or failed and not taken back), lists them, and prints them now, takes them
// back or leaves them; those of another station, those confirmed and those without a
// journal row are not touched.
TEST_F(LabelJournal, OpeningTheWindowOffersThisStationsUnconfirmedPreLabels) {
    const struct {
        const char* caso;
        Escolha escolha;
        QStringList preEtiquetas;  // left afterwards
        QStringList diario;        // id|situacao afterwards
        int impressas;
        bool recusa = false;  // the printer's port is closed
        const char* mensagem = "";
    } casos[] = {
        {"print now", Escolha::PrintNow, {"1", "2", "3", "4", "5", "6"},
         {"1|ENVIADA", "2|ENVIADA", "3|ENVIADA", "4|PENDENTE", "5|ENVIADA"}, 3, false, "Impressão finalizada"},
        // Not sent again: taken back, as any label of an order that fails.
        {"print now to a printer that refuses", Escolha::PrintNow, {"4", "5", "6"},
         {"1|FALHA", "2|FALHA", "3|FALHA", "4|PENDENTE", "5|ENVIADA"}, 0, true,
         "Impressas 0 de 3 etiquetas.\rProblemas ao abrir a porta %1 da impressora !"},
        {"take back", Escolha::TakeBack, {"4", "5", "6"}, {"4|PENDENTE", "5|ENVIADA"}, 0},
        {"later", Escolha::Later, {"1", "2", "3", "4", "5", "6"},
         {"1|PENDENTE", "2|PENDENTE", "3|FALHA", "4|PENDENTE", "5|ENVIADA"}, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("delete from korva_pcp.pre_etiqueta"));
        exec(QStringLiteral("delete from korva_pcp.pre_etiqueta_envio"));
        auto impressora = std::make_unique<TcpListener>();
        const QString portaPlantada = porta(*impressora);
        if (c.recusa) impressora.reset();
        // 1-3 of this station unconfirmed, 4 of another station, 5 confirmed, 6 stored
        // before the journal existed.
        const struct {
            int id;
            const char* estacao;  // null: this station
            const char* situacao;
        } plantadas[] = {{1, nullptr, "PENDENTE"}, {2, nullptr, "PENDENTE"}, {3, nullptr, "FALHA"},
                         {4, "OUTRA-ESTACAO", "PENDENTE"}, {5, nullptr, "ENVIADA"}, {6, nullptr, nullptr}};
        for (const auto& p : plantadas) {
            exec(QStringLiteral("insert into korva_pcp.pre_etiqueta (id_pre_etiqueta, usuario_criacao, data_criacao, "
                                "sequencial_produto, id_familia_rendimento, id_linha_producao) values (%1, 'OPERADOR', "
                                "sysdate, %2, %3, %4)")
                     .arg(p.id)
                     .arg(kProdutoKg)
                     .arg(kFamilia)
                     .arg(kLinhaContagem));
            if (!p.situacao) continue;
            db->execute(QStringLiteral("insert into korva_pcp.pre_etiqueta_envio (id_pre_etiqueta, estacao, porta, "
                                       "id_layout_exp, situacao, data_entrega) values (:id, :estacao, :porta, :layout, "
                                       ":situacao, sysdate)"),
                        {{"id", platform::db::ftFloat, double(p.id)},
                         {"estacao", platform::db::ftString, p.estacao ? QString::fromLatin1(p.estacao) : NomeEstacao()},
                         {"porta", platform::db::ftString, portaPlantada},
                         {"layout", platform::db::ftFloat, kLayout},
                         {"situacao", platform::db::ftString, QString::fromLatin1(p.situacao)}});
        }
        const QString hora = rows(QStringLiteral("select to_char(data_criacao, 'dd/mm/yyyy hh24:mi:ss') from "
                                                 "korva_pcp.pre_etiqueta where id_pre_etiqueta = 1"))
                                 .value(0);
        QStringList listadas;
        platform::ui::setModalAnswerer([&](const platform::ui::ModalRequest& request) -> std::optional<int> {
            if (janela && request.window == janela) return std::nullopt;
            auto* dialog = dynamic_cast<preetiqueta::UnconfirmedDialog*>(request.window);
            if (!dialog) {
                mensagens << request.text;
                return platform::ui::mrOk;
            }
            QTableWidget& tabela = *dialog->table();
            for (int r = 0; r < tabela.rowCount(); ++r) {
                QStringList linha;
                for (int col = 0; col < tabela.columnCount(); ++col) linha << tabela.item(r, col)->text();
                listadas << linha.join(QLatin1Char('|'));
            }
            const std::pair<Escolha, int> respostas[] = {
                {Escolha::PrintNow, preetiqueta::UnconfirmedDialog::PrintNow},
                {Escolha::TakeBack, preetiqueta::UnconfirmedDialog::TakeBack},
            };
            for (const auto& [escolha, resultado] : respostas) {
                if (escolha == c.escolha) return resultado;
            }
            return std::nullopt;
        });
        if (c.escolha == Escolha::Later) clicarQuandoAberto(QStringLiteral("Depois"));
        mensagens.clear();
        erros.clear();
        abrir(kLinhaContagem);
        QCoreApplication::processEvents();
        esperarTrabalhadores();
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        if (c.escolha != Escolha::Later) {
            QStringList esperadas;
            for (const char* id : {"1", "2", "3"})
                esperadas << QStringLiteral("P-KG|Picanha|%1|%2|%3").arg(QString::fromLatin1(id), hora, portaPlantada);
            EXPECT_EQ(listadas, esperadas);
        }
        QStringList numeros;
        if (impressora) {
            for (const QByteArray& r : impressora->waitForConnections(c.impressas, std::chrono::seconds(5)))
                numeros << numeroImpresso(r);
        }
        EXPECT_EQ(numeros, c.impressas ? (QStringList{"1", "2", "3"}) : QStringList{});
        const QString mensagem = QString::fromUtf8(c.mensagem).replace(QStringLiteral("%1"), portaPlantada);
        EXPECT_EQ(mensagens, mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
        EXPECT_EQ(rows(QStringLiteral("select id_pre_etiqueta from korva_pcp.pre_etiqueta order by 1")), c.preEtiquetas);
        EXPECT_EQ(rows(QStringLiteral("select id_pre_etiqueta || '|' || situacao from korva_pcp.pre_etiqueta_envio "
                                      "order by id_pre_etiqueta")),
                  c.diario);
        fechar();
        platform::ui::setModalAnswerer(nullptr);
    }
}

namespace {

// The pre-label number of a demo label: its bar code.
QString numeroNoCodigoDeBarras(const QByteArray& label) {
    static const QRegularExpression codigo(QStringLiteral("\\^BC[^\\^]*\\^FD(\\d+)\\^FS"));
    return codigo.match(QString::fromUtf8(label)).captured(1);
}

QStringList firstColumn(platform::db::Connection& db, const QString& sql) {
    QStringList out;
    for (const auto& row : db.execute(sql).rows) out << row.at(0).toText();
    return out;
}

}  // namespace

// A station killed while a label is going out, its printer having taken some labels
// whole and the next one only in part: on the database it leaves behind, the journal
// lists exactly the stored pre-labels the printer did not get whole, the ones it got
// are recorded sent, and no pre-label was stored without its journal row. (A station
// killed within the few tens of milliseconds before a batch of outcomes is written
// lists those labels too: offered again, never lost.)
enum class Engine { Embedded, PostgreSQL };

class LabelJournalKilledStation : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::PostgreSQL && testsupport::testServerUri().isEmpty())
            GTEST_SKIP() << "no test server (PRELABEL_TEST_POSTGRES)";
    }

    // The plant database of one case: a file, or a database of its own on the test server.
    QString newPlant() {
        if (GetParam() == Engine::PostgreSQL) return servers_.emplace_back(std::make_unique<testsupport::ServerDatabase>())->uri();
        folders_.push_back(std::make_unique<QTemporaryDir>());
        return folders_.back()->filePath(QStringLiteral("plant.db"));
    }

    static std::shared_ptr<platform::db::Connection> open(const QString& address, const hostdb::DemoOptions& options) {
        return hostdb::isServerAddress(address) ? hostdb::openServer(address, options) : hostdb::openFile(address, options);
    }

private:
    std::vector<std::unique_ptr<QTemporaryDir>> folders_;
    std::vector<std::unique_ptr<testsupport::ServerDatabase>> servers_;
};

INSTANTIATE_TEST_SUITE_P(Engines, LabelJournalKilledStation, ::testing::Values(Engine::Embedded, Engine::PostgreSQL),
                         [](const auto& info) {
                             return std::string(info.param == Engine::PostgreSQL ? "PostgreSQL" : "Embedded");
                         });

TEST_P(LabelJournalKilledStation, ListsExactlyTheLabelsThePrinterDidNotGetWhole) {
    const struct {
        const char* caso;
        size_t whole;  // labels the printer takes whole before it stops mid-label
    } casos[] = {{"stops in the first label", 0}, {"stops in the fifth label", 4}};
    const QByteArray station = "ESTACAO-MORTA";
    const QByteArray oldStation = qgetenv("ClientName");
    qputenv("ClientName", station);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString path = newPlant();
        hostdb::DemoOptions demo;
        demo.seedDemo = true;
        QStringList antes;
        {
            auto plant = open(path, demo);
            antes = firstColumn(*plant, QStringLiteral("select to_char(id_pre_etiqueta) from korva_pcp.pre_etiqueta"));
            // Labels larger than what a printer's connection holds unread: the one the
            // printer stops reading can never be acknowledged whole, however long it waits.
            plant->execute(QStringLiteral("update korva_ven.layout_exp set layout_etiqueta = replace(layout_etiqueta, "
                                          "'^XZ', :comentario || '^XZ') where id_layout_exp = :layout"),
                           {{"comentario", platform::db::ftString, QStringLiteral("^FX") + QString(1 << 20, QLatin1Char('x'))},
                            {"layout", platform::db::ftFloat, hostdb::demo::kLayoutProduct}});
        }

        TcpListener impressora;
        impressora.answerHostStatus(testsupport::hostStatusReply(false, false, false));
        impressora.stallAfter(c.whole);
        const auto espia = open(path, {});
        QProcess estacao;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ClientName"), QString::fromLatin1(station));
        estacao.setProcessEnvironment(env);
        estacao.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        estacao.start(QStringLiteral(PRELABEL_JOURNAL_STATION), {path, QString::number(impressora.port()), QStringLiteral("12")});
        ASSERT_TRUE(estacao.waitForStarted());
        const std::vector<QByteArray> inteiras = impressora.waitForConnections(c.whole, std::chrono::seconds(60));
        ASSERT_EQ(inteiras.size(), c.whole);
        qsizetype bytes = 0;
        for (const QByteArray& label : inteiras) bytes += label.size();
        // The next label has begun to arrive, and stops there.
        ASSERT_GE(impressora.waitForBytes(bytes + TcpListener::kCutShortBytes, std::chrono::seconds(60)).size(),
                  bytes + TcpListener::kCutShortBytes);
        // The outcomes are written in batches a few tens of milliseconds apart: the labels
        // taken whole are recorded before the station dies.
        {
            QElapsedTimer limite;
            limite.start();
            const QString enviadas = QStringLiteral("select count(*) from korva_pcp.pre_etiqueta_envio where situacao = 'ENVIADA'");
            while (firstColumn(*espia, enviadas) != QStringList{QString::number(c.whole)} && limite.elapsed() < 60000)
                QThread::msleep(5);
        }
        ::kill(static_cast<pid_t>(estacao.processId()), SIGKILL);
        ASSERT_TRUE(estacao.waitForFinished());
        ASSERT_EQ(estacao.exitStatus(), QProcess::CrashExit);
        ASSERT_EQ(impressora.waitForConnections(c.whole, std::chrono::milliseconds(0)).size(), c.whole);

        auto db = open(path, {});
        platform::db::Database alias(QStringLiteral("Data_Base"));
        alias.setHandle(db->handle());
        QStringList recebidas;
        for (const QByteArray& label : inteiras) recebidas << numeroNoCodigoDeBarras(label);
        const QStringList diario =
            firstColumn(*db, QStringLiteral("select to_char(id_pre_etiqueta) from korva_pcp.pre_etiqueta_envio order by id_pre_etiqueta"));
        QStringList naoRecebidas;
        for (const QString& id : diario) {
            if (!recebidas.contains(id)) naoRecebidas << id;
        }
        QStringList listadas;
        for (const labeljournal::Unconfirmed& u : labeljournal::unconfirmed()) listadas << QString::number(u.idPreEtiqueta, 'f', 0);
        EXPECT_FALSE(listadas.isEmpty());
        EXPECT_EQ(listadas, naoRecebidas);
        QStringList enviadas = firstColumn(*db, QStringLiteral("select to_char(id_pre_etiqueta) from korva_pcp.pre_etiqueta_envio "
                                                                "where situacao = 'ENVIADA' order by id_pre_etiqueta"));
        EXPECT_EQ(enviadas, recebidas);
        // Every pre-label stored by the station has its journal row.
        QStringList guardadas = firstColumn(*db, QStringLiteral("select to_char(id_pre_etiqueta) from korva_pcp.pre_etiqueta "
                                                                 "order by id_pre_etiqueta"));
        for (const QString& id : antes) guardadas.removeOne(id);
        EXPECT_EQ(guardadas, diario);
        alias.Close();
    }
    qputenv("ClientName", oldStation);
}

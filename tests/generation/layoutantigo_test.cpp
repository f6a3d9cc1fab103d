/*
 * Drives the print stage of layouts built from record and field rows, and checks the exact bytes
 * that reach a printer queue or a TCP port. The OlderLayout tests write a layout with addLayout,
 * build a TEtiqueta with request, store a box where its removal matters, then call
 * ImprimirEtiqueta. They read the outcome from the listener, the spool folder, the messages list
 * and the database. SpoolFileReplaced stands apart: it opens one database file twice and prints on
 * a second thread, so that it can swap the spool file while the label is held up by a lock.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <thread>
#include <unistd.h>

#include "generation/geraetiquetatesteira.h"
#include "labels/enginesuite.h"
#include "labels/layoutdatabase.h"
#include "platform/core/exceptions.h"
#include "platform/core/text.h"
#include "platform/print/printers.h"
#include "platform/ui/modal.h"
#include "support/cupsqueues.h"
#include "support/tcplistener.h"

using platform::CR;
using platform::Variant;
using namespace platform::db;
using testsupport::LayoutDatabase;
using testsupport::TcpListener;
namespace queues = testsupport::cups;

namespace {

constexpr double kLayout = 950;

// One piece of an output line. V prints the column named in conteudo, C prints conteudo itself,
// and U prints the text encoded by the hex digits in the named column. A null tamanho leaves the
// value at its own length, while 3 turns "b" into "b" and two blanks. The padded field sets
// elimina to 0, against the default of 1, and its blanks are expected in the output.
struct Campo {
    const char* tipo;
    const char* conteudo;
    Variant tamanho = Variant::null();
    Variant elimina = Variant(1);
};

// One line of output for each data row, made of its fields in vector order. With two records, a
// data row gives the line of ordem 1 and then that of ordem 2.
struct Registro {
    int ordem;
    Variant fixo;
    std::vector<Campo> campos;
};

// The print stage of an older layout, run by a worker on the test's thread, with the
// spool folder in a temporary folder of its own.
class OlderLayout : public testsupport::EngineSuite {
protected:
    void SetUp() override {
        EngineSuite::SetUp();
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        platform::ui::setModalAnswerer([this](const platform::ui::ModalRequest& r) -> std::optional<int> {
            messages << r.text;
            return 1;
        });
        // Labels sent by queue go to this one, so a test that opens a listener on kOffice.port
        // receives them.
        platform::print::selectPrinter(QString::fromLatin1(queues::kOffice.name));
        base.exec(QStringLiteral("create table korva_ven.caixa_teste (ordem NUMBER(3), a VARCHAR2(10), b VARCHAR2(10), "
                                 "h VARCHAR2(40))"));
        base.exec(QStringLiteral("insert into korva_ven.caixa_teste values (1, 'a', 'b', '4100E700')"));
        base.exec(QStringLiteral("insert into korva_ven.caixa_teste values (2, 'c', 'd', '4200')"));
    }
    void TearDown() override {
        platform::ui::setModalAnswerer(nullptr);
        qunsetenv("TMPDIR");
    }

    // Writes layout 950 with its records and fields into the tables. Ids count from 9501 and 9601;
    // field ids run on across records, while the field order restarts at 1 in each. Both start
    // afresh on every call, so a second call in one test would write the same ids again.
    void addLayout(const QString& sql, const std::vector<Registro>& registros, int ativo = 1) {
        base.addLayout(kLayout, sql, QString(), {}, {}, 0);
        // The description is set because the operator's error text quotes it, as in "950 - CAIXA
        // ANTIGA!".
        base.exec(QStringLiteral("update korva_ven.layout_exp set ativo = :a, descricao = 'CAIXA ANTIGA' where id_layout_exp = :id"),
                  {{"a", ftInteger, ativo}, {"id", ftFloat, kLayout}});
        int idRegistro = 9500, idCampo = 9600;
        for (const Registro& r : registros) {
            base.exec(QStringLiteral("insert into korva_ven.layout_exp_registro values (:id, :layout, :ordem, :fixo, 'R')"),
                      {{"id", ftFloat, ++idRegistro}, {"layout", ftFloat, kLayout}, {"ordem", ftInteger, r.ordem},
                       {"fixo", ftFloat, r.fixo}});
            int ordem = 0;
            for (const Campo& c : r.campos) {
                base.exec(QStringLiteral("insert into korva_ven.layout_exp_campo values (:id, :registro, :ordem, :tipo, null, "
                                         ":tamanho, :conteudo, 'C', :elimina)"),
                          {{"id", ftFloat, ++idCampo}, {"registro", ftFloat, idRegistro}, {"ordem", ftInteger, ++ordem},
                           {"tipo", ftString, QString::fromLatin1(c.tipo)}, {"tamanho", ftFloat, c.tamanho},
                           {"conteudo", ftString, QString::fromLatin1(c.conteudo)}, {"elimina", ftFloat, c.elimina}});
            }
        }
    }

    // Two records: "a" + "-" free, "b" padded to 3 + "|" fixed.
    void addTwoRecords(const QString& sql = QStringLiteral("select a A, b B from korva_ven.caixa_teste order by ordem")) {
        addLayout(sql, {{1, Variant::null(), {{"V", "A"}, {"C", "-"}}},
                        {2, Variant(1), {{"V", "B", Variant(3), Variant(0)}, {"C", "|"}}}});
    }

    // Leaves geraLoteEntrada alone, so a test about a stored box sets it itself. With queue true
    // the port may be empty or nonsense, except for a layout with a U field, which still prints to
    // the port.
    TEtiqueta request(const QString& port, bool queue) const {
        TEtiqueta e;
        e.idLayoutImpressao = kLayout;
        e.numeroCaixa = QStringLiteral("0001");
        e.portaImpressora = port;
        e.usaSpoolImpressora = queue;
        e.sequencialProduto = hostdb::demo::kProductPicanha;
        e.idLinhaProducao = hostdb::demo::kLineConveyor;
        e.pesoLiquido = 2.5L;
        return e;
    }

    // Call it before ImprimirEtiqueta, on a request with geraLoteEntrada set: the failure tests
    // check that the row is gone afterwards, which would prove nothing if none had been stored.
    static void storeBox(TGeraEtiquetaTesteira& worker) {
        worker.validouEtq = true;
        worker.GravarLoteEntrada();
    }

    // The worker's folder under TMPDIR, which SetUp has pointed at tmp.
    QString spoolFolder() const { return tmp.path() + QStringLiteral("/KORVA/"); }
    // A missing folder lists as empty too, so an empty result says that no file is left, not that
    // the folder was made.
    QStringList spoolFiles() const { return QDir(spoolFolder()).entryList(QDir::Files); }
    // The query states no order, which is enough while the tests expect a single row.
    QStringList reasons() {
        QStringList out;
        for (const auto& row : base.exec(QStringLiteral("select motivo from korva_pcp.lote_entrada_nao_impressa")).rows) {
            out << row.at(0).toText();
        }
        return out;
    }

    QTemporaryDir tmp;
    LayoutDatabase base{engine()};
    QStringList messages;
};

QString tcp(const TcpListener& l) { return QStringLiteral("tcp://127.0.0.1:") + QString::number(l.port()); }

TEST_P(OlderLayout, EachRecordOfEachRowIsALineOfTheSpoolFile) {
    addTwoRecords();
    TcpListener office(queues::kOffice.port);
    // The port text is no usable address, so the bytes can't have come by the port.
    TEtiqueta e = request(QStringLiteral("ignorada"), true);
    TGeraEtiquetaTesteira queued(e, false);
    EXPECT_TRUE(queued.ImprimirEtiqueta(false));
    // Two data rows times two records make four lines, each with its own CR LF: row (a, b) gives
    // "a-" and the padded "b" with "|", row (c, d) the same with its own letters.
    EXPECT_EQ(office.waitForConnections(1).at(0), QByteArray("a-\r\nb  |\r\nc-\r\nd  |\r\n"));
    EXPECT_TRUE(queued.etiquetaImpressa);

    // To a port the file's lines go joined, as print files do.
    TcpListener printer;
    TEtiqueta p = request(tcp(printer), false);
    TGeraEtiquetaTesteira direct(p, false);
    EXPECT_TRUE(direct.ImprimirEtiqueta(false));
    // The same four pieces, but with one line end after the last instead of one after each.
    EXPECT_EQ(printer.waitForConnections(1).at(0), QByteArray("a-b  |c-d  |\r\n"));

    EXPECT_TRUE(spoolFiles().isEmpty()) << "the spool file is deleted after sending";
    // One stamp for the queued label and one for the direct label.
    EXPECT_EQ(base.stamps(kLayout), 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

TEST_P(OlderLayout, AWideTextFieldGoesStraightToThePortEvenWithTheQueue) {
    addLayout(QStringLiteral("select h H, a A from korva_ven.caixa_teste order by ordem"),
              {{1, Variant::null(), {{"U", "H"}, {"V", "A", Variant::null(), Variant(0)}}}});
    TcpListener printer;
    // Both destinations listen, so a label that took the wrong road would be seen there.
    TcpListener office(queues::kOffice.port);
    TEtiqueta e = request(tcp(printer), true);
    TGeraEtiquetaTesteira worker(e, false);
    EXPECT_TRUE(worker.ImprimirEtiqueta(false));
    // The hex values 4100E700 and 4200 are expected as "Aç" and "B". Column A follows each, so row
    // 1 gives "Aça" and row 2 "Bc", joined with a single line end.
    EXPECT_EQ(printer.waitForConnections(1).at(0), QStringLiteral("Aça" "Bc\r\n").toUtf8());
    EXPECT_FALSE(worker.Impressaodll) << "cleared at the end of the stage";
    EXPECT_EQ(office.connectionCount(), 0u);
    EXPECT_TRUE(spoolFiles().isEmpty()) << "the label's empty spool file goes when the label is done";
}

// One box number printed again and again by a wide-text layout: every label gets a name.
TEST_P(OlderLayout, RepeatedWideTextLabelsOfOneBoxNumberAllPrint) {
    addLayout(QStringLiteral("select h H from korva_ven.caixa_teste where ordem = 1"), {{1, Variant::null(), {{"U", "H"}}}});
    TcpListener printer;
    constexpr int kLabels = 20;
    // The labels follow each other within seconds, and a time-stamped name changes once a second.
    // If the files stayed, the first label would hold the plain name, the second the stamped one,
    // and a third in the same second would find both taken.
    for (int i = 0; i < kLabels; ++i) {
        TEtiqueta e = request(tcp(printer), false);
        TGeraEtiquetaTesteira worker(e, false);
        EXPECT_TRUE(worker.ImprimirEtiqueta(false)) << i;
    }
    EXPECT_EQ(printer.waitForConnections(kLabels).size(), size_t(kLabels));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(spoolFiles().isEmpty());
}

// Every name is taken by other labels' files: the label gives up and leaves them all.
TEST_P(OlderLayout, ALabelWithoutAFreeNameLeavesTheOtherLabelsFiles) {
    addTwoRecords();
    QDir().mkpath(spoolFolder());
    QStringList others{QStringLiteral("etiqueta_0001")};
    const QDateTime now = QDateTime::currentDateTime();
    // Takes the plain name and seven stamped ones, from one second before now to five after, so
    // the label finds its name taken even if the clock moves on before it starts.
    for (int s = -1; s <= 5; ++s) {
        others << QStringLiteral("etiqueta_0001") + now.addSecs(s).toString(QStringLiteral("ddMMyy_hh_mm_ss"));
    }
    for (const QString& name : others) {
        QFile other(spoolFolder() + name);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("outra");
    }
    TcpListener printer;
    TEtiqueta e = request(tcp(printer), false);
    TGeraEtiquetaTesteira worker(e, false);
    EXPECT_FALSE(worker.ImprimirEtiqueta(false));
    // The message list must hold exactly one entry before its text is read, and no second dialog
    // may follow the failure.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("Operation aborted")));
    // The folder listing comes sorted by name, so the expected list has to be sorted as well.
    others.sort();
    EXPECT_EQ(spoolFiles(), others);
    EXPECT_EQ(printer.connectionCount(), 0u);
}

// A spool folder planted by someone else: a link to their folder, or a folder they own.
TEST_P(OlderLayout, ASpoolFolderThatIsNotTheUsersOwnIsRefused) {
    addTwoRecords();
    QTemporaryDir theirs;
    const QString folder = tmp.path() + QStringLiteral("/KORVA");
    // Each plant runs against a folder path that doesn't exist yet: the first makes it a link to a
    // folder elsewhere, the second a real folder with another owner.
    const std::function<void()> plants[] = {
        [&] { ASSERT_TRUE(QFile::link(theirs.path(), folder)); },
        [&] {
            ASSERT_TRUE(QDir().mkdir(folder));
            // Giving a folder to another user needs root rights, so this case can't be set up from
            // an ordinary account.
            ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        },
    };
    for (const auto& plant : plants) {
        plant();
        messages.clear();
        TcpListener printer;
        TEtiqueta e = request(tcp(printer), false);
        // A box is stored in this test so that the refusal can be seen to take it back, just as a
        // failed print does.
        e.geraLoteEntrada = true;
        TGeraEtiquetaTesteira worker(e, false);
        storeBox(worker);
        EXPECT_FALSE(worker.ImprimirEtiqueta(false));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].endsWith(QStringLiteral("A pasta de impressão \"") + folder +
                                         QStringLiteral("\" não pode ser usada: ela precisa ser uma pasta do próprio "
                                                        "usuário. Remova-a ou informe o suporte.")))
            << messages[0].toStdString();
        EXPECT_EQ(base.exec(QStringLiteral("select count(*) from korva_pcp.lote_entrada where numero_caixa = '0001'")).rows[0][0].toInteger(), 0);
        EXPECT_EQ(printer.connectionCount(), 0u);
        // Nothing may have been written through the link. In the second case the folder is unused
        // and stays empty anyway.
        EXPECT_TRUE(QDir(theirs.path()).isEmpty());
        // A link is removed by itself, leaving its target alone; the real folder goes with its
        // contents. Either way the path is free for the next plant and for the worker's own folder
        // at the end.
        QFileInfo(folder).isSymLink() ? QFile::remove(folder) : QDir(folder).removeRecursively();
    }
    // A folder the station made itself is closed to others.
    TcpListener printer;
    TEtiqueta e = request(tcp(printer), false);
    TGeraEtiquetaTesteira worker(e, false);
    EXPECT_TRUE(worker.ImprimirEtiqueta(false));
    // The folder is new here, made by the print just above, so its permissions are the worker's
    // choice: no reading or entering for group and others.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther), 0);
}

TEST_P(OlderLayout, NoContentRowsUndoesTheBoxTwiceAndStillStampsTheLayout) {
    // The parameters are filled from the request, NUMERO_CAIXA with "0001" and PESO with 2.5. No
    // row has "0001" in column a, so the query runs and returns nothing.
    addTwoRecords(QStringLiteral("select a A, b B from korva_ven.caixa_teste where a = :NUMERO_CAIXA and :PESO > 0"));
    TcpListener printer;
    TEtiqueta e = request(tcp(printer), false);
    e.geraLoteEntrada = true;
    TGeraEtiquetaTesteira worker(e, false);
    storeBox(worker);
    EXPECT_FALSE(worker.ImprimirEtiqueta(false));
    // The message lists each parameter as it was bound, one per line, then their number; the
    // weight 2.5 appears with a decimal comma as 2,5.
    const QString expected = QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (950) ! Parametros: ") +
                             QStringLiteral("NUMERO_CAIXA = 0001") + CR + QStringLiteral("PESO = 2,5") + CR +
                             QStringLiteral("Total parametros: 2");
    EXPECT_EQ(messages, QStringList{expected});
    EXPECT_EQ(worker.tamanhoFonteMsg, 20);
    // One row, with the text of the first undo. The second undo leaves its trace in the package
    // variable checked next, which holds reason 04, but adds no row, as the box is already gone.
    EXPECT_EQ(reasons(), QStringList{QStringLiteral("02-") + expected});
    EXPECT_EQ(base.db->packageVariable(QStringLiteral("korva_pcp.pkg_lote_entrada.v_motivo_nao_impressao")).toText(),
              QStringLiteral("04-Falha na impressão"));
    EXPECT_EQ(base.exec(QStringLiteral("select count(*) from korva_pcp.lote_entrada where numero_caixa = '0001'")).rows[0][0].toInteger(), 0);
    // The layout is stamped although nothing was printed, so a stamp is no proof of a printed
    // label.
    EXPECT_EQ(base.stamps(kLayout), 1);
    EXPECT_EQ(printer.connectionCount(), 0u);
    EXPECT_TRUE(spoolFiles().isEmpty());
}

TEST_P(OlderLayout, AnExistingSpoolNameIsLeftAloneAndATimeStampedOneTaken) {
    addTwoRecords();
    QDir().mkpath(spoolFolder());
    QFile existing(spoolFolder() + QStringLiteral("etiqueta_0001"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("antigo");
    // Closed before the worker runs, so that the text is in the file and not still in this
    // object's buffer.
    existing.close();
    TcpListener office(queues::kOffice.port);
    TEtiqueta e = request(QString(), true);
    TGeraEtiquetaTesteira worker(e, false);
    EXPECT_TRUE(worker.ImprimirEtiqueta(false));
    EXPECT_EQ(office.waitForConnections(1).at(0), QByteArray("a-\r\nb  |\r\nc-\r\nd  |\r\n"));
    // The label's own time-stamped file is gone after sending; the one that was there first stays,
    // and its content is read back below.
    EXPECT_EQ(spoolFiles(), QStringList{QStringLiteral("etiqueta_0001")});
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("antigo"));
}

TEST_P(OlderLayout, WithoutFieldDefinitionsEachDataRowIsAnEmptyLine) {
    // No records at all: the two rows of caixa_teste still count, giving two line ends and no
    // text.
    addLayout(QStringLiteral("select a from korva_ven.caixa_teste"), {});
    TcpListener office(queues::kOffice.port);
    TEtiqueta e = request(QString(), true);
    TGeraEtiquetaTesteira worker(e, false);
    EXPECT_TRUE(worker.ImprimirEtiqueta(false));
    EXPECT_EQ(office.waitForConnections(1).at(0), QByteArray("\r\n\r\n"));
}

TEST_P(OlderLayout, AnInactiveLayoutIsReportedTwiceAndTheBoxTakenBack) {
    addTwoRecords();
    // Switched off after the layout is complete, so the inactive flag is the one thing that can
    // stop this label.
    base.exec(QStringLiteral("update korva_ven.layout_exp set ativo = 0 where id_layout_exp = 950"));
    TcpListener printer;
    TEtiqueta e = request(tcp(printer), false);
    e.geraLoteEntrada = true;
    TGeraEtiquetaTesteira worker(e, false);
    storeBox(worker);
    EXPECT_FALSE(worker.ImprimirEtiqueta(false));
    // The second message wraps the abort raised by the first: the fixed text, layout number and
    // description, then the abort's own text after an empty line.
    const QString handler = QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !") + CR +
                            QStringLiteral("950 - CAIXA ANTIGA!") + CR + CR + QStringLiteral("Operation aborted");
    EXPECT_EQ(messages, (QStringList{QStringLiteral("O Layout Informado(950) encontra-se inativo! Por favor, verifique!"), handler}));
    EXPECT_EQ(worker.tamanhoFonteMsg, 9);
    // Of the two messages, the one kept as the reason is the handler's, under number 03; the
    // notice about the inactive layout goes to the operator alone.
    EXPECT_EQ(reasons(), QStringList{QStringLiteral("03-") + handler});
    EXPECT_FALSE(worker.etiquetaImpressa);
    EXPECT_EQ(printer.connectionCount(), 0u);
    EXPECT_TRUE(spoolFiles().isEmpty());
}

TEST_P(OlderLayout, AFieldNamingNoColumnIsALayoutError) {
    // The query returns column a and the field asks for NADA, so the error appears while the lines
    // are being built, before a connection is opened.
    addLayout(QStringLiteral("select a from korva_ven.caixa_teste"), {{1, Variant(1), {{"V", "NADA"}}}});
    TcpListener printer;
    TEtiqueta e = request(tcp(printer), false);
    TGeraEtiquetaTesteira worker(e, false);
    EXPECT_FALSE(worker.ImprimirEtiqueta(false));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith(CR + QStringLiteral("Field 'NADA' not found"))) << messages[0].toStdString();
    EXPECT_EQ(printer.connectionCount(), 0u);
}

// The label was stored, placed and replaced another box; the printer is not there.
TEST_P(OlderLayout, APrintFailureTakesEverythingTheLabelStoredBack) {
    addTwoRecords();
    // The older box that the label will replace, stored as not cancelled so that the same value
    // can be looked for after the failure.
    base.exec(QStringLiteral("insert into korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, "
                             "sequencial_produto, peso, tipo_movimento, especie_movimento, reprocessamento, cancelado) "
                             "values (70001, 'VELHA', trunc(sysdate), :p, 10.5, 1, 'E', 0, 0)"),
              {{"p", ftFloat, hostdb::demo::kProductPicanha}});
    base.exec(QStringLiteral("insert into korva_pcp.prateleira values (1, 1, :p, 1)"), {{"p", ftFloat, hostdb::demo::kProductPicanha}});
    // A shelf place with no box in it; the null at the end is what the undo has to bring back.
    base.exec(QStringLiteral("insert into korva_pcp.item_prateleira values (1, 1, 1, null)"));
    quint16 closedPort = 0;
    {
        // The port is free again once the listener leaves this block, so the label passes all its
        // earlier steps and fails on connecting.
        TcpListener gone;
        closedPort = gone.port();
    }
    TEtiqueta e = request(QStringLiteral("tcp://127.0.0.1:%1").arg(closedPort), false);
    e.geraLoteEntrada = true;
    e.atualizaPrateleira = true;
    e.tipoPrateleira = QStringLiteral("P");
    // Marks the label as a reprocessing of box 70001, so storing the new box also touches the old
    // one.
    e.reprocessamento = 1;
    e.idLoteAnteriorRep = Variant(70001);
    TGeraEtiquetaTesteira worker(e, false);
    storeBox(worker);
    // Comes after storeBox, as the place needs a stored box. It is asserted because the shelf
    // check below would pass for nothing if the place had never been filled.
    ASSERT_TRUE(worker.AtualizarPrateleira());
    EXPECT_FALSE(worker.ImprimirEtiqueta(false));
    EXPECT_EQ(reasons(), QStringList{QStringLiteral("04-Falha na impressão")});
    EXPECT_EQ(base.exec(QStringLiteral("select count(*) from korva_pcp.lote_entrada where numero_caixa = '0001'")).rows[0][0].toInteger(), 0);
    // Each step is checked on its own: the new box is gone, its place is empty, the old box is not
    // cancelled and no account entry is left.
    EXPECT_TRUE(base.exec(QStringLiteral("select id_lote_entrada from korva_pcp.item_prateleira")).rows[0][0].isNull());
    EXPECT_EQ(base.exec(QStringLiteral("select cancelado from korva_pcp.lote_entrada where id_lote_entrada = 70001")).rows[0][0].toInteger(), 0);
    EXPECT_EQ(base.exec(QStringLiteral("select count(*) from korva_pcp.conta_corrente_lote")).rows[0][0].toInteger(), 0);
    EXPECT_EQ(messages.size(), 1) << "the port's own message";
    EXPECT_TRUE(spoolFiles().isEmpty());
}

PRELABEL_ON_EACH_ENGINE(OlderLayout);

// Someone replaces the spool file after the label wrote it: the printer still gets what
// the label wrote. Another station holds the database's write lock, so the label waits
// between writing its file (it stamps the layout) and sending it.
TEST(SpoolFileReplaced, WhatWasWrittenIsWhatIsSent) {
    QTemporaryDir tmp;
    // Set before the thread starts, so the worker sees the folder from its first step.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString path = tmp.filePath(QStringLiteral("plant.db"));
    // Two connections to one file, since a lock held by the first would not hold up the first
    // itself.
    const auto station = hostdb::openFile(path, {});
    const auto other = hostdb::openFile(path, {});
    // The alias uses the handle of station, which is declared earlier and so outlives it.
    platform::db::Database alias(QStringLiteral("Data_Base"));
    alias.setHandle(station->handle());
    station->execute(QStringLiteral("create table korva_ven.caixa_teste (a VARCHAR2(10))"));
    station->execute(QStringLiteral("insert into korva_ven.caixa_teste values ('rotulo')"));
    station->execute(QStringLiteral("insert into korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql) "
                                    "values (950, 'CAIXA', 1, 0, 'select a A from korva_ven.caixa_teste')"));
    station->execute(QStringLiteral("insert into korva_ven.layout_exp_registro values (9501, 950, 1, null, 'R')"));
    station->execute(QStringLiteral("insert into korva_ven.layout_exp_campo values (9601, 9501, 1, 'V', null, null, 'A', 'C', 1)"));
    TcpListener printer;
    TEtiqueta e;
    e.idLayoutImpressao = 950;
    e.numeroCaixa = QStringLiteral("0001");
    e.portaImpressora = tcp(printer);

    // Optional, so that the transaction can be ended at a chosen moment further down and not at
    // the end of the scope.
    std::optional<Transaction> hold(std::in_place, *other);
    // Sets the description to itself: no data changes, but the write lock is taken. This has to
    // happen before the thread starts, or the label could be sent before the file is swapped.
    other->execute(QStringLiteral("update korva_ven.layout_exp set descricao = descricao where id_layout_exp = 950"));
    bool printed = false;
    std::thread label([&] {
        TGeraEtiquetaTesteira worker(e, false);
        printed = worker.ImprimirEtiqueta(false);
    });
    // The wait below ends when the file holds "rotulo" and its line end, 6 + 2 = 8 bytes. A file
    // that doesn't exist yet has size 0, so the loop also covers the time before it is made.
    const QString spool = tmp.path() + QStringLiteral("/KORVA/etiqueta_0001");
    while (QFileInfo(spool).size() < 8) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    {
        // Written under another name in the same temporary folder, so the rename stays within one
        // file system. The block closes the file, which puts its bytes on disk before the swap.
        QFile planted(tmp.filePath(QStringLiteral("plantado")));
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
        planted.write("PLANTADO\r\n");
    }
    // The name now leads to the planted file, while a handle opened earlier still reads the old
    // one. A worker that opened the file again by name would send PLANTADO.
    ASSERT_EQ(::rename(QFile::encodeName(tmp.filePath(QStringLiteral("plantado"))).constData(), QFile::encodeName(spool).constData()), 0);
    // Ends the other station's transaction; the label can then stamp the layout and go on to
    // sending.
    hold.reset();
    // printed is written by the label's thread, so it may be read only after the join.
    label.join();
    EXPECT_TRUE(printed);
    EXPECT_EQ(printer.waitForConnections(1).at(0), QByteArray("rotulo\r\n"));
    // Closed while station still holds the connection.
    alias.Close();
    qunsetenv("TMPDIR");
}

}  // namespace

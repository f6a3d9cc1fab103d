/*
 * Checks the listing of accounting inconsistencies on screen and on paper. Pending rows are added
 * first, then grava_inconsistencia runs, then the window's query opens; the tests that list rows
 * keep this order. For the screen, a modal answerer reads the grid while the window is open and
 * leaves copies in the fixture, which the test checks after the call returns. For paper, the
 * window is created directly and its report goes to a PDF, a CUPS queue or the preview. The PDFs
 * are read back as text or word boxes through runTool.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMap>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QSet>
#include <QTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include "framework/inconsistenciacontabil.h"
#include "host/sharedroutines.h"
#include "hostdb/hostdb.h"
#include "platform/core/formatsettings.h"
#include "platform/db/database.h"
#include "platform/print/printers.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"
#include "listfixture.h"
#include "support/cupsqueues.h"
#include "support/tcplistener.h"

using namespace platform;
using namespace platform::db;

namespace {

// The demo plant in memory, its current company, and inconsistencies recorded for it.
class Inconsistencies : public ::testing::Test {
protected:
    void SetUp() override {
        // Puts the format settings back to their defaults, so that an earlier test's settings
        // cannot change how dates are written here.
        setFormatSettings(FormatSettings{});
        alias.setHandle(db->handle());
        db->execute(QStringLiteral("BEGIN korva.pkg_korva.set_empresa(1); END;"));
        // Stands in for the user: it copies what the window shows and then closes it with mrOk.
        // The copies are needed because the checks run after showAccountingInconsistencies has
        // returned, when the form can no longer be relied on.
        platform::ui::setModalAnswerer([this](const platform::ui::ModalRequest& r) -> std::optional<int> {
            auto* form = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(r.window);
            // Other windows are left out of the count, so `shown` counts listing windows alone.
            if (!form) return std::nullopt;
            ++shown;
            const auto& grid = *form->cxGrid1DBTableView1;
            for (int row = 0; row < grid.model().rowCount(); ++row) {
                // Columns are read by position: 3 is the kind and 5 the short description. Moving
                // a grid column means changing these numbers too.
                kinds << grid.model().cellText(row, 3);
                descriptions << grid.model().cellText(row, 5);
            }
            footer = grid.footerText(grid.Columns().front());
            period = form->sPeriodoContabil;
            company = form->sEmpresaContabil;
            return platform::ui::mrOk;
        });
    }
    // The answerer holds this, so it has to go before the fixture is destroyed.
    void TearDown() override { platform::ui::setModalAnswerer(nullptr); }

    // Adds a pending row for company 1 with a fixed key and document, so rows differ only in date,
    // kind and description. It is not listed until grava_inconsistencia has run.
    void record(QDate date, const QString& kind, const QString& description) {
        hostdb::addPendingInconsistency(*db, {1, DateTime::fromDate(date), 9, kind, QStringLiteral("4711"),
                                              description});
    }

    std::shared_ptr<Connection> db = hostdb::openMemory(true);
    Database alias{QStringLiteral("Data_Base")};
    int shown = 0;
    QStringList kinds, descriptions;
    QString footer, period, company;
};

// The rows are recorded out of order on purpose: NFS and CTE share 2 March and NFE is a day
// earlier, so the date decides the first place and the kind the other two.
TEST_F(Inconsistencies, ListsByDateThenKindWithTheShortDescriptionCountAndPeriod) {
    const QString longText = QString(300, QLatin1Char('x'));
    record(QDate(2026, 3, 2), QStringLiteral("NFS"), QStringLiteral("Serviço sem conta"));
    record(QDate(2026, 3, 1), QStringLiteral("NFE"), longText);
    record(QDate(2026, 3, 2), QStringLiteral("CTE"), QStringLiteral("Frete sem centro de custo"));
    db->execute(QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    showAccountingInconsistencies();
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(kinds, (QStringList{"NFE", "CTE", "NFS"}));
    // The NFE row sorts first, so index 0 holds the long text: 300 characters recorded, 250
    // listed.
    EXPECT_EQ(descriptions[0], longText.left(250));
    EXPECT_EQ(footer, QStringLiteral("Total:3"));
    const QString today = DataHoraServidor().date().toString(QStringLiteral("dd/MM/yyyy"));
    // The period is expected to run from today to today, whatever dates the rows carry.
    EXPECT_EQ(period, today + QStringLiteral(" a ") + today);
    EXPECT_EQ(company, NomeEmpresa(1));
    // Without this, the comparison above would also pass if both names were empty.
    EXPECT_FALSE(company.isEmpty());
}

TEST_F(Inconsistencies, NothingRecordedShowsNoWindow) {
    showAccountingInconsistencies();
    EXPECT_EQ(shown, 0);
}

// The printed list from a window made as the error handler makes it.
class PrintedInconsistencies : public Inconsistencies {
protected:
    // Brings the pending rows into the listing and opens the query on them, so call it after the
    // last row is recorded. The caller owns the window and must keep it alive while printing from
    // it.
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> open() {
        db->execute(QStringLiteral("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
        std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> form(
            CreateForm<TF_ProcessarContabilizacaoInconsistencia>());
        form->Q_Inconsistencia.Open();
        return form;
    }
    QString pdf(TF_ProcessarContabilizacaoInconsistencia& form) {
        // The name is fixed, so a second call in one test replaces the first file; the directory
        // goes away with the fixture.
        const QString path = dir.filePath(QStringLiteral("inconsistencias.pdf"));
        form.Relatorio.printToPdf(path);
        return path;
    }
    // The page texts in reading order, one entry per page.
    QStringList pages(const QString& path) {
        QStringList out = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                              .split(QLatin1Char('\f'));
        // pdftotext ends each page with a form feed, so the split leaves an empty piece after the
        // last page. Dropping it makes the list size equal the page count.
        if (!out.isEmpty() && out.last().trimmed().isEmpty()) out.removeLast();
        return out;
    }
    // A description of numbered words, to tell each of them apart in the printed text.
    static QString words(int count) {
        QStringList out;
        // Four digits with leading zeros give words of equal length, so none is the beginning of
        // another: termo0001 cannot be found inside termo0010. This holds up to 9999 words.
        for (int i = 1; i <= count; ++i) out << QStringLiteral("termo%1").arg(i, 4, 10, QLatin1Char('0'));
        return out.join(QLatin1Char(' '));
    }

    QTemporaryDir dir;
};

TEST_F(PrintedInconsistencies, HeaderRowsAndFooterWithTheWholeDescriptionWrapped) {
    // Sixty words of 9 characters with 59 spaces make 599 characters, well over the 250 that the
    // grid shows, so the print must take the whole description.
    record(QDate(2026, 3, 1), QStringLiteral("NFE"), words(60));
    record(QDate(2026, 3, 2), QStringLiteral("CTE"), QStringLiteral("Frete sem centro de custo"));
    auto form = open();
    const QStringList printed = pages(pdf(*form));
    ASSERT_EQ(printed.size(), 1);
    const QString page = printed[0];
    for (const QString& expected :
         {QStringLiteral("Relação Inconsistências Contabilização"), QStringLiteral("Empresa: ") + form->sEmpresaContabil,
          QStringLiteral("Período: ") + form->sPeriodoContabil, QStringLiteral("Korva - Sistemas Corporativos - RB"),
          QStringLiteral("Pag.: 1"), QStringLiteral("Emissão: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
          QStringLiteral("01/03/2026"), QStringLiteral("Frete sem centro de custo")}) {
        // The layout option pads with runs of spaces; simplified() folds them on both sides, so
        // that the spacing does not decide the match.
        EXPECT_TRUE(page.simplified().contains(expected.simplified())) << expected.toStdString() << "\n" << page.toStdString();
    }
    const QStringList headings = {"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"};
    // Only white space may stand between the headings, which checks their order and that nothing
    // is printed between them.
    EXPECT_TRUE(page.contains(QRegularExpression(headings.join(QStringLiteral("\\s+")))));
    // Every word of the long description, in order, over several lines of the one row.
    qsizetype at = 0;
    QSet<int> lines;
    for (int i = 1; i <= 60; ++i) {
        const QString word = QStringLiteral("termo%1").arg(i, 4, 10, QLatin1Char('0'));
        // Each search starts at the previous hit, so a word printed out of order is not found and
        // gives -1.
        at = page.indexOf(word, at);
        ASSERT_GE(at, 0) << word.toStdString();
        // The number of line breaks before the word is its line number; the set then counts the
        // different lines used.
        lines.insert(static_cast<int>(page.left(at).count(QLatin1Char('\n'))));
    }
    EXPECT_GE(lines.size(), 5);
    // The next row has to start after the last wrapped word, not beside or above it.
    EXPECT_LT(page.indexOf(QStringLiteral("termo0060")), page.indexOf(QStringLiteral("Frete")));
}

// Every printed value stays in its column, clear of the next one: a right-aligned key
// does not touch the kind, a document longer than its column is cut before the
// description. Word boxes in points from the page's left edge.
TEST_F(PrintedInconsistencies, NoPrintedValueRunsIntoTheNextColumn) {
    // The two rows strain different columns: a short key next to a wide kind here, then a long key
    // and a document too long for its column.
    hostdb::addPendingInconsistency(*db, {1, DateTime::fromDate(QDate(2026, 3, 1)), 68, QStringLiteral("PRODUÇÃO"),
                                          QStringLiteral("4711"), QStringLiteral("Primeira")});
    hostdb::addPendingInconsistency(*db, {1, DateTime::fromDate(QDate(2026, 3, 2)), 123456789, QStringLiteral("NFE"),
                                          QStringLiteral("NF-0000000000000000123456"), QStringLiteral("Segunda")});
    auto form = open();
    const QString boxes = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf(*form), QStringLiteral("-")});
    // A word that is printed more than once keeps only its last box.
    QMap<QString, std::pair<double, double>> words;  // word -> (left, right)
    const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    for (auto m = word.globalMatch(boxes); m.hasNext();) {
        const auto hit = m.next();
        words.insert(hit.captured(3), {hit.captured(1).toDouble(), hit.captured(2).toDouble()});
    }
    // Turns a column position in millimetres into points from the page edge, adding an offset of
    // 6.35 mm. The key's limit, 31.0 + 17.5 = 48.5, becomes 54.85 mm, or about 155.5 points.
    const auto points = [](double millimetres) { return (6.35 + millimetres) * 72 / 25.4; };
    const double oneMillimetre = 72 / 25.4;
    ASSERT_TRUE(words.contains(QStringLiteral("68")) && words.contains(QStringLiteral("PRODUÇÃO")));
    EXPECT_GE(words[QStringLiteral("PRODUÇÃO")].first - words[QStringLiteral("68")].second, oneMillimetre);
    EXPECT_LE(words[QStringLiteral("68")].second, points(31.0 + 17.5));
    ASSERT_TRUE(words.contains(QStringLiteral("Segunda")));
    double document = 0;
    for (auto it = words.cbegin(); it != words.cend(); ++it) {
        // The cut document no longer has its full text, so it is found by its beginning. If it is
        // missing, `document` stays 0 and the assertion below stops the test.
        if (it.key().startsWith(QStringLiteral("NF-"))) document = it.value().second;
    }
    ASSERT_GT(document, 0);
    // The document must end by 107.1 mm and the description start no earlier than 108.0 mm, about
    // 321.6 and 324.1 points.
    EXPECT_LE(document, points(86.5 + 20.6));
    EXPECT_GE(words[QStringLiteral("Segunda")].first, points(108.0));
}

TEST_F(PrintedInconsistencies, ALongDescriptionGoesOnOverTheNextPage) {
    record(QDate(2026, 3, 1), QStringLiteral("NFE"), QStringLiteral("Primeira"));
    // Nearly 15000 characters in one row, set between two short rows to show what comes before and
    // after the break.
    record(QDate(2026, 3, 2), QStringLiteral("NFE"), words(1500));
    record(QDate(2026, 3, 3), QStringLiteral("NFE"), QStringLiteral("Ultima"));
    auto form = open();
    const QStringList printed = pages(pdf(*form));
    ASSERT_GE(printed.size(), 2);
    QString all;
    for (int p = 0; p < printed.size(); ++p) {
        EXPECT_TRUE(printed[p].contains(QStringLiteral("Relação Inconsistências Contabilização"))) << p;
        EXPECT_TRUE(printed[p].simplified().contains(QStringLiteral("Pag.: %1").arg(p + 1))) << p;
        // The pages are joined so that the word search can cross page breaks; the headers and
        // footers in between do not disturb it, as only the order of the words counts.
        all += printed[p];
    }
    qsizetype at = 0;
    for (int i = 1; i <= 1500; ++i) {
        at = all.indexOf(QStringLiteral("termo%1").arg(i, 4, 10, QLatin1Char('0')), at);
        ASSERT_GE(at, 0) << i;
    }
    // The long row begins on the first page and is split, not moved whole to the next one.
    EXPECT_TRUE(printed[0].contains(QStringLiteral("termo0001")));
    EXPECT_TRUE(printed.last().contains(QStringLiteral("Ultima")));
}

TEST_F(PrintedInconsistencies, PrintGoesToTheSelectedCupsQueue) {
    namespace queues = testsupport::cups;
    // Takes the printer's place at the queue's port, and has to be listening before the button is
    // clicked.
    testsupport::TcpListener office(queues::kOffice.port);
    platform::print::selectPrinter(QString::fromLatin1(queues::kOffice.name));
    record(QDate(2026, 3, 1), QStringLiteral("NFE"), QStringLiteral("Conta contábil não encontrada"));
    auto form = open();
    form->B_Imprime->click();
    const auto jobs = office.waitForConnections(1);
    ASSERT_EQ(jobs.size(), 1u);
    // The bytes received must begin as a PDF does, so the job reached this queue as a document.
    EXPECT_TRUE(jobs[0].startsWith("%PDF")) << jobs[0].left(40).toStdString();
}

// The tool bar: printing, preview and PDF before the closing button; the grid in the
// Office 11 look.
TEST_F(PrintedInconsistencies, ToolBarOffersPrintPreviewAndPdfBeforeClosing) {
    record(QDate(2026, 3, 1), QStringLiteral("NFE"), QStringLiteral("Conta contábil não encontrada"));
    auto form = open();
    // The cast is unchecked and relies on the tool bar having a horizontal box layout.
    auto* row = static_cast<QHBoxLayout*>(form->ToolBar1->layout());
    QStringList order;
    for (int i = 0; i < row->count(); ++i) {
        // Layout items without a widget, such as spacers, give null here and are skipped.
        if (auto* button = qobject_cast<QToolButton*>(row->itemAt(i)->widget())) order << button->text();
    }
    EXPECT_EQ(order, (QStringList{"&Imprime", "&Visualiza", "&PDF", "&Sair"}));
    EXPECT_EQ(form->cxGrid1DBTableView1->styles().header, QColor(0xC3, 0xDA, 0xF9));

    int previewPages = 0;
    // Set before the click, because the click does not return while the preview is open; the timer
    // fires in the preview's event loop, counts the pages and closes it. If no preview is found,
    // previewPages stays 0.
    QTimer::singleShot(200, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
            if (!preview || !preview->isVisible()) continue;
            previewPages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
            preview->reject();
        }
    });
    form->B_Visualiza->click();
    EXPECT_EQ(previewPages, 1);

    const QString path = dir.filePath(QStringLiteral("escolhido.pdf"));
    // Replaces the fixture's answerer for the rest of the test. It refers to locals, and TearDown
    // removes it.
    platform::ui::setModalAnswerer([&](const platform::ui::ModalRequest& r) -> std::optional<int> {
        auto* dialog = qobject_cast<QFileDialog*>(r.window);
        if (!dialog) return std::nullopt;
        dialog->selectFile(path);
        return QDialog::Accepted;
    });
    form->B_SalvaPdf->click();
    const QStringList printed = pages(path);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].contains(QStringLiteral("Conta contábil não encontrada")));
    EXPECT_TRUE(printed[0].simplified().contains(QStringLiteral("Empresa: ") + form->sEmpresaContabil));
}

}  // namespace

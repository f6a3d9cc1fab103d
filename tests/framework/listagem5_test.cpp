/*
 * Checks how TF_Listagem5 turns a grid into a printed listing. CriaRelatorio lays out the report
 * from the grid's columns; the report then goes to a PDF or to the preview. PDFs are read back
 * with pdftotext and pdfinfo, which give the text, the word positions, the page size and the page
 * count. The grids share one query over the small item table of ListFixture, while the logo test
 * builds its own database.
 */
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "framework/listagem5.h"
#include "listfixture.h"
#include "hostdb/hostdb.h"
#include "platform/db/query.h"

using namespace platform;
using namespace platform::db;
using namespace platform::ui;

namespace {

// A word of the rendered page and where it stands (points from the left).
struct Word {
    QString text;
    double left, right;
};

class ListingTest : public ListFixture {
protected:
    void SetUp() override {
        // Has to come first: it creates and fills korva.item_lista, which the query below reads.
        ListFixture::SetUp();
        items.setSQL({QStringLiteral("select id, nome, data_criacao, peso from korva.item_lista order by id")});
        source.setDataSet(&items);
        items.Open();
    }

    // Adds a column over a field with a title and a width.
    void add(DataGrid& grid, const QString& field, const QString& caption, int width, bool visible = true) {
        // The caption becomes part of the column's name, so columns of one grid should have
        // different captions.
        GridColumn* c = grid.CreateColumn(QStringLiteral("col") + caption);
        c->setFieldName(field);
        c->setCaption(caption);
        c->setWidth(width);
        c->setVisible(visible);
        grid.setDataSource(&source);
    }

    QString render(TF_Listagem5& report) {
        // Each call writes to the same file, so read one listing before rendering the next.
        const QString path = dir.filePath(QStringLiteral("listagem.pdf"));
        report.QuickRep.printToPdf(path);
        return path;
    }
    QString text(const QString& pdf) { return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}); }
    // "portrait" or "landscape" for an A4 page, anything else for another size.
    QString orientation(const QString& pdf) {
        const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
        // The match needs pdfinfo's A4 mark. A page of 595 x 842 points gives portrait, and the
        // same numbers swapped give landscape.
        const auto m = QRegularExpression(QStringLiteral("Page size:\\s*([\\d.]+) x ([\\d.]+) pts \\(A4\\)")).match(info);
        // Returning the raw output lets a failed comparison show what pdfinfo said.
        if (!m.hasMatch()) return info;
        return m.captured(1).toDouble() < m.captured(2).toDouble() ? QStringLiteral("portrait") : QStringLiteral("landscape");
    }
    std::vector<Word> words(const QString& pdf) {
        const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        std::vector<Word> out;
        // Takes the left edge, the right edge and the text of each word; the vertical positions
        // are matched but not kept.
        static const QRegularExpression word(QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            out.push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
        }
        return out;
    }
    // The words of the rendered page that are these texts, in this order.
    std::vector<Word> find(const QString& pdf, const QStringList& texts) {
        // Takes the first box for each text and skips texts that are not on the page, so the
        // result can be shorter than the request; callers have to check its size.
        std::vector<Word> found;
        const std::vector<Word> all = words(pdf);
        for (const QString& t : texts) {
            for (const Word& w : all) {
                if (w.text == t) {
                    found.push_back(w);
                    break;
                }
            }
        }
        return found;
    }

    QTemporaryDir dir;
    Query items;
    // Declared after the query it points to, so it is destroyed first.
    DataSource source;
};

TEST_F(ListingTest, PrintsTheFrameAndTheColumnsPortraitWithoutALogo) {
    GridTableView grid;
    add(grid, QStringLiteral("ID"), QStringLiteral("Código"), 60);
    add(grid, QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
    TF_Listagem5 report;
    report.CriaRelatorio(grid);
    // The title is set after CriaRelatorio and before printing, so it replaces whatever the layout
    // step left there.
    report.QRLabel1.text = QStringLiteral("Listagem Itens");
    const QString pdf = render(report);
    EXPECT_EQ(orientation(pdf), QStringLiteral("portrait"));
    const QString page = text(pdf);
    for (const char* expected : {"Listagem Itens", "Código", "Nome", "Picanha", "Alcatra", "KORVA - Sistemas Corporativos",
                                 "Emissão:", "Página:"}) {
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
    }
    EXPECT_TRUE(report.QRImage1.image.isNull());  // the company has no logo: the area stays empty
    // The report reads its rows through this shared query, which must stand on the first row again
    // afterwards.
    EXPECT_EQ(items.RecNo(), 1);
}

TEST_F(ListingTest, TurnsToLandscapeAndLeavesOutWhatStillDoesNotFit) {
    GridTableView grid;
    add(grid, QStringLiteral("ID"), QStringLiteral("Código"), 300);
    add(grid, QStringLiteral("NOME"), QStringLiteral("Nome"), 404);  // 4 + 300 + 10 + 404 = 718: fits
    TF_Listagem5 portrait;
    portrait.CriaRelatorio(grid);
    EXPECT_FALSE(portrait.QuickRep.landscape);

    // At 718 + 10 + 1100 = 1828 this column cannot fit, but the narrow date column added after it
    // still can: 718 + 10 + 100 = 828. One column that is too wide is skipped and does not end the
    // list.
    add(grid, QStringLiteral("PESO"), QStringLiteral("Largo"), 1100);  // wider than the landscape band
    add(grid, QStringLiteral("DATA_CRIACAO"), QStringLiteral("Data"), 100);
    TF_Listagem5 report;
    report.CriaRelatorio(grid);
    EXPECT_TRUE(report.QuickRep.landscape);
    // In landscape the items at the right of the footer move by 328: 393 becomes 721 and 451
    // becomes 779.
    EXPECT_EQ(report.QRBand4.item(QStringLiteral("QRLabel5"))->geometry.left(), 393 + 328);
    EXPECT_EQ(report.QRBand4.item(QStringLiteral("QRSysData1"))->geometry.left(), 451 + 328);
    const QString pdf = render(report);
    EXPECT_EQ(orientation(pdf), QStringLiteral("landscape"));
    const QString page = text(pdf);
    EXPECT_FALSE(page.contains(QStringLiteral("Largo")));
    EXPECT_TRUE(page.contains(QStringLiteral("Data")));
    EXPECT_TRUE(page.contains(QStringLiteral("10/05/2024")));
    // The date column comes right after the last one kept.
    ASSERT_EQ(report.ColumnHeaderBand1.items.size(), 3u);
    // The third heading stands at 728, the place the dropped column would have taken, so no gap is
    // left for it.
    EXPECT_EQ(report.ColumnHeaderBand1.items[2].geometry.left(), 4 + 300 + 10 + 404 + 10);
}

TEST_F(ListingTest, AlignsTextByGridKindAndLeavesOutHiddenBandedColumns) {
    // Prints one grid and returns the left or right edges of three names of different widths.
    // Equal left edges then mean left-aligned text, and equal right edges mean right-aligned text.
    const auto edges = [&](auto& grid, bool right) {
        TF_Listagem5 report;
        report.CriaRelatorio(grid);
        const std::vector<Word> found = find(render(report), {"Lombo", "Picanha", "Alcatra"});
        std::vector<double> out;
        for (const Word& w : found) out.push_back(right ? w.right : w.left);
        return out;
    };
    const auto same = [](const std::vector<double>& v) {
        // Half a point of difference is allowed. The size check covers a name that was not found,
        // and the indexes after it depend on it.
        return v.size() == 3 && std::abs(v[0] - v[1]) < 0.5 && std::abs(v[1] - v[2]) < 0.5;
    };
    DBGrid classic;
    add(classic, QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
    // A DBGrid column prints left-aligned and a GridTableView column right-aligned. Each pair
    // checks that one side lines up and the other does not.
    EXPECT_TRUE(same(edges(classic, false)));
    EXPECT_FALSE(same(edges(classic, true)));
    GridTableView view;
    add(view, QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
    EXPECT_TRUE(same(edges(view, true)));
    EXPECT_FALSE(same(edges(view, false)));

    GridBandedTableView banded;
    add(banded, QStringLiteral("ID"), QStringLiteral("Oculta"), 60, false);
    add(banded, QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
    TF_Listagem5 report;
    report.CriaRelatorio(banded);
    EXPECT_FALSE(text(render(report)).contains(QStringLiteral("Oculta")));
    // The plain table view differs from the banded one: its hidden column is still printed.
    GridTableView hiddenToo;
    add(hiddenToo, QStringLiteral("ID"), QStringLiteral("Oculta"), 60, false);
    TF_Listagem5 shown;
    shown.CriaRelatorio(hiddenToo);
    EXPECT_TRUE(text(render(shown)).contains(QStringLiteral("Oculta")));
}

TEST_F(ListingTest, ManyRowsRunOverPagesWithTheFrameOnEach) {
    // Adds ids 5 to 120 to the four rows of the fixture, 120 in all, enough to need a second page.
    for (int i = 5; i <= 120; ++i) {
        db->execute(QStringLiteral("INSERT INTO korva.item_lista (id, nome) VALUES (:id, :nome)"),
                    {{QStringLiteral("id"), ftInteger, i}, {QStringLiteral("nome"), ftString, QStringLiteral("Item %1").arg(i)}});
    }
    // The query was opened in SetUp, before these rows existed, so it is opened again to read
    // them.
    items.Close();
    items.Open();
    DBGrid grid;
    add(grid, QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
    TF_Listagem5 report;
    report.CriaRelatorio(grid);
    const QString pdf = render(report);
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    // If pdfinfo gives no count, the empty capture converts to 0 and the next check fails.
    const int pages = QRegularExpression(QStringLiteral("Pages:\\s*(\\d+)")).match(info).captured(1).toInt();
    EXPECT_GE(pages, 2);
    // The footer label must occur as often as there are pages.
    EXPECT_EQ(text(pdf).count(QStringLiteral("Página:")), pages);
    EXPECT_TRUE(text(pdf).contains(QStringLiteral("Item 120")));
}

}  // namespace

namespace {

// The real preview, closed by a timer once it shows the pages.
TEST_F(ListingTest, PreviewShowsThePagesMaximisedAndFitted) {
    GridTableView grid;
    add(grid, QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
    TF_Listagem5 report;
    report.CriaRelatorio(grid);
    QString title;
    bool maximised = false;
    int pages = 0;
    // Starts at a mode other than the expected one, so the last check fails if the timer never
    // finds a preview.
    QPrintPreviewWidget::ZoomMode zoom = QPrintPreviewWidget::CustomZoom;
    // Has to be set before Preview(), which returns only when the dialog is closed; the callback
    // runs inside the dialog's event loop and closes it with reject().
    QTimer::singleShot(200, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
            if (!preview || !preview->isVisible()) continue;
            title = preview->windowTitle();
            maximised = preview->windowState() & Qt::WindowMaximized;
            auto* view = preview->findChild<QPrintPreviewWidget*>();
            pages = view->pageCount();
            zoom = view->zoomMode();
            preview->reject();
        }
    });
    report.Preview();
    EXPECT_EQ(title, QStringLiteral("Visualização"));
    EXPECT_TRUE(maximised);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(zoom, QPrintPreviewWidget::FitInView);
}

// The company's logo is fetched when the report prints.
TEST(ListingLogo, TheCurrentCompanysLogoFillsTheArea) {
    // Opened with true, unlike the fixture's database, where the first listing test finds no logo.
    auto db = hostdb::openMemory(true);
    platform::db::Database alias(QStringLiteral("Data_Base"));
    alias.setHandle(db->handle());
    db->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;"));
    TF_Listagem5 report;
    QTemporaryDir dir;
    // CriaRelatorio is not called: printing alone has to load the image, so it is checked only
    // afterwards.
    report.QuickRep.printToPdf(dir.filePath(QStringLiteral("logo.pdf")));
    EXPECT_FALSE(report.QRImage1.image.isNull());
}

}  // namespace

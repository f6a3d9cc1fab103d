/*
 * Checks a lookup dialog that can filter on an active/inactive column and can answer several
 * ticked rows. A test fills parametrosPesquisa, calls open with a script that works the shown
 * dialog, and examines the returned list, which is null after a cancel. Open puts the parameters
 * back to their defaults whichever way it ends, so they have to be filled again before each call,
 * while the search text stays in the dialog. In the grid, place 0 belongs to the tick box and the
 * statement's other columns follow from place 1.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

#include "framework/pesquisaglobal5report.h"
#include "framework/searchpanel.h"
#include "lookupfixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

class MultiSelectTest : public LookupFixture {
protected:
    // The base class has to run first, since it provides the database used here. Bruno is the one
    // inactive client of the four.
    void SetUp() override {
        LookupFixture::SetUp();
        db->execute(QStringLiteral("CREATE TABLE korva.cliente_teste (id NUMBER(9), nome VARCHAR2(40), ativo NUMBER(1))"));
        db->execute(QStringLiteral("INSERT INTO korva.cliente_teste VALUES (1, 'Ana', 1)"));
        db->execute(QStringLiteral("INSERT INTO korva.cliente_teste VALUES (2, 'Bruno', 0)"));
        db->execute(QStringLiteral("INSERT INTO korva.cliente_teste VALUES (3, 'Carla', 1)"));
        db->execute(QStringLiteral("INSERT INTO korva.cliente_teste VALUES (4, 'Davi', 1)"));
    }

    // Ticks or unticks the row of a name through the grid's check box.
    void tick(const QString& nome, bool on) {
        // Locate also makes the row current, which is how its place in the view is known, whatever
        // the sort order.
        dialog.Query.Locate(QStringLiteral("NOME"), nome);
        GridModel& model = dialog.cxGrid1DBTableView1->model();
        model.setData(model.index(dialog.Query.viewCurrentRow(), 0), on ? Qt::Checked : Qt::Unchecked,
                      Qt::CheckStateRole);
    }

    // Holds after confirmed, cancelled and failed calls alike. The defaults also explain tests
    // that set only the statement: search on the second column with the third operator.
    static void expectReset(const TParametrosPesquisa& p) {
        EXPECT_TRUE(p.Sql.isEmpty());
        EXPECT_EQ(p.ResultField, Variant(1));
        EXPECT_EQ(p.DefaultField, Variant(2));
        EXPECT_EQ(p.DefaultOperator, Variant(3));
        EXPECT_TRUE(p.nomeCampoAtivo.isEmpty());
        EXPECT_EQ(p.Style, pgWordSearch);
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
        EXPECT_FALSE(p.EscondeCheckAtivoInativo);
    }

    // Null means that the dialog was cancelled or not shown; otherwise the caller owns the list of
    // answered values.
    std::unique_ptr<QStringList> open(std::function<void()> script) {
        return whileShown(dialog, std::move(script), [this] { return dialog.Open(); });
    }

    QColor textColour(const QString& nome) {
        GridModel& model = dialog.cxGrid1DBTableView1->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.cellText(row, 2) == nome) return model.data(model.index(row, 2), Qt::ForegroundRole).value<QColor>();
        }
        // An unknown name gives an invalid colour, which equals neither red nor black, so the
        // comparison fails visibly.
        return {};
    }

    // Built together with the fixture object, so before SetUp runs, and shared by all open calls
    // of one test.
    TF_PesquisaGlobal5Report dialog;
};

// With no status column named by the caller, the dialog finds ATIVO in the statement, leaves it
// out of the grid and the search list, and starts with active rows only. Without multiple
// selection the answer is the whole current row, hidden status included.
TEST_F(MultiSelectTest, StatusColumnFiltersActiveRowsAndPaintsInactiveOnesRed) {
    dialog.parametrosPesquisa.Sql = QStringLiteral("select id, nome, ativo from korva.cliente_teste");
    QStringList listed, searchColumns, afterNoBox, both;
    QColor bruno, ana, current;
    const auto answer = open([&] {
        EXPECT_EQ(dialog.parametrosPesquisa.nomeCampoAtivo, QStringLiteral("ATIVO"));
        listed = names(dialog.Query);
        searchColumns = comboItems(dialog.Panel1->ComboBox1);
        EXPECT_EQ(dialog.Panel1->ComboBox1->currentText(), QStringLiteral("NOME"));
        EXPECT_EQ(dialog.Panel1->ComboBox2->currentText(), QStringLiteral("Contendo"));
        EXPECT_FALSE(dialog.pnlAtivo->isHidden());
        EXPECT_TRUE(dialog.pnlMultiplasSelecao->isHidden());
        EXPECT_TRUE(table(dialog).isColumnHidden(0));
        EXPECT_TRUE(table(dialog).isColumnHidden(3));  // the status column's own place
        EXPECT_FALSE(table(dialog).isColumnHidden(2));
        dialog.chkAtivos->click();  // neither box: refused, the list stays
        afterNoBox = names(dialog.Query);
        // The refused box has stayed unticked, so this click ticks it again; had it been restored,
        // the click would clear it and bring a second message.
        dialog.chkAtivos->click();
        dialog.chkInativos->click();
        both = names(dialog.Query);
        // Makes Davi current, so the colours read for Bruno and Ana are those of ordinary rows.
        dialog.Query.Locate(QStringLiteral("NOME"), QStringLiteral("Davi"));
        bruno = textColour(QStringLiteral("Bruno"));
        ana = textColour(QStringLiteral("Ana"));
        // Davi is the fourth of the four rows now listed, hence row 3.
        current = dialog.cxGrid1DBTableView1->model()
                      .data(dialog.cxGrid1DBTableView1->model().index(3, 2), Qt::BackgroundRole)
                      .value<QColor>();
        table(dialog).setFocus();
        QTest::keyClick(&table(dialog), Qt::Key_Return);
    });
    EXPECT_EQ(listed, (QStringList{"Ana", "Carla", "Davi"}));
    EXPECT_EQ(searchColumns, (QStringList{"ID", "NOME"}));
    EXPECT_EQ(shown, (QStringList{"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"}));
    EXPECT_EQ(afterNoBox, listed);
    EXPECT_EQ(both, (QStringList{"Ana", "Bruno", "Carla", "Davi"}));
    EXPECT_EQ(bruno, QColor(Qt::red));
    EXPECT_EQ(ana, QColor(Qt::black));
    EXPECT_EQ(current, QColor(10, 36, 106));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(*answer, (QStringList{"4", "Davi", "1"}));
    expectReset(dialog.parametrosPesquisa);
    EXPECT_TRUE(errors.isEmpty());
}

// The alias INATIVO contains ATIVO, so the status filter is switched on for a column the statement
// does not offer under that name. The search on opening fails once, the dialog stays, and Esc
// still cancels it.
TEST_F(MultiSelectTest, AColumnNamedInativoSwitchesTheFilterOnAndTheFirstSearchFails) {
    dialog.parametrosPesquisa.Sql = QStringLiteral("select id, nome, ativo inativo from korva.cliente_teste");
    const auto answer = open([&] {
        EXPECT_EQ(dialog.parametrosPesquisa.nomeCampoAtivo, QStringLiteral("ATIVO"));
        EXPECT_EQ(errors.size(), 1);
        EXPECT_TRUE(dialog.isVisible());
        QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_Escape);
    });
    EXPECT_EQ(answer, nullptr);
    expectReset(dialog.parametrosPesquisa);
}

TEST_F(MultiSelectTest, HiddenStatusBoxesKeepTheListOnActiveRows) {
    dialog.parametrosPesquisa.Sql = QStringLiteral("select id, nome, situacao from (select id, nome, ativo situacao "
                                                   "from korva.cliente_teste)");
    // Here the caller names the status column, which is called something other than ATIVO.
    dialog.parametrosPesquisa.nomeCampoAtivo = QStringLiteral("SITUACAO");
    dialog.parametrosPesquisa.EscondeCheckAtivoInativo = true;
    QStringList listed;
    open([&] {
        EXPECT_TRUE(dialog.chkAtivos->isHidden());
        EXPECT_TRUE(dialog.chkInativos->isHidden());
        QTest::keyClicks(dialog.Panel1->Word_Search, QStringLiteral("a"));
        QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_F3);
        listed = names(dialog.Query);
        dialog.B_Cancela->click();
    });
    EXPECT_EQ(listed, (QStringList{"Ana", "Carla", "Davi"}));
}

// The leading SEL column feeds the tick box and is not counted in ResultField: place 2 is NOME,
// not ID. Ticked rows answer that one column each, in the order of the list.
TEST_F(MultiSelectTest, MultiSelectAnswersTickedRowsOrTheOnlyRowWhole) {
    const QString sql = QStringLiteral("select 0 sel, id, nome from korva.cliente_teste");
    const struct {
        const char* name;
        std::function<void()> script;
        QStringList expected;
    } cases[] = {
        {"two ticked of four",
         [&] {
             tick(QStringLiteral("Bruno"), true);
             tick(QStringLiteral("Davi"), true);
             dialog.B_OK->click();
         },
         {"Bruno", "Davi"}},
        {"select all, sort by name descending, invert, tick one",
         [&] {
             // All four are ticked, and two title clicks sort them Davi, Carla, Bruno, Ana.
             // Unticking Carla and inverting leaves Carla alone; with Ana ticked as well, the
             // answer follows the descending list: Carla, Ana.
             dialog.b_SelecionarTodos->click();
             clickTitle(dialog, QStringLiteral("NOME"));
             clickTitle(dialog, QStringLiteral("NOME"));
             tick(QStringLiteral("Carla"), false);
             dialog.b_InverterSelecao->click();
             tick(QStringLiteral("Ana"), true);
             dialog.B_OK->click();
         },
         {"Carla", "Ana"}},
        {"clear all, then a double click ticks its row",
         [&] {
             dialog.b_SelecionarTodos->click();
             dialog.b_DesmarcarTodos->click();
             // Row 1 is Bruno because this call starts unsorted again; under the previous case's
             // descending order it would be Carla.
             doubleClickCell(dialog, 1, 2);
         },
         {"Bruno"}},
        {"(last: the search text stays) a search finding one row answers all its columns, ticked or not",
         [&] {
             // "Contendo" is the default operator, so "arl" finds Carla alone and Enter confirms.
             // The answer is then her whole row, with 0 for the unticked box. A case after this
             // one would open with "arl" still in the text box.
             dialog.Panel1->Word_Search->setText(QStringLiteral("arl"));
             QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_Return);
         },
         {"0", "3", "Carla"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in each round, because the previous Open has reset them.
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
        dialog.parametrosPesquisa.ResultField = 2;
        const auto answer = open([&] {
            EXPECT_FALSE(dialog.pnlMultiplasSelecao->isHidden());
            EXPECT_FALSE(table(dialog).isColumnHidden(0));
            EXPECT_TRUE(dialog.grdColunSelecionado->Caption().isEmpty());
            EXPECT_EQ(comboItems(dialog.Panel1->ComboBox1), (QStringList{"ID", "NOME"}));
            c.script();
        });
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(*answer, c.expected);
        expectReset(dialog.parametrosPesquisa);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// One dialog shows three, then six, then one column, so a column left over from a wider statement
// would appear among the captions.
TEST_F(MultiSelectTest, ColumnsFollowEachStatement) {
    const struct {
        const char* sql;
        QStringList captions;
        bool stretched;
    } cases[] = {
        {"select id, nome, peso from korva.item_lista", {"ID", "NOME", "PESO"}, true},
        {"select id, nome, peso, data_criacao, id * 2 dobro, peso + 1 mais from korva.item_lista",
         {"ID", "NOME", "PESO", "DATA_CRIACAO", "DOBRO", "MAIS"}, false},
        {"select nome from korva.item_lista", {"NOME"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        dialog.parametrosPesquisa.Sql = QLatin1String(c.sql);
        // The last statement has a single column, so the usual default of 2 would point past its
        // end.
        dialog.parametrosPesquisa.DefaultField = 1;
        QStringList captions;
        bool stretched = false;
        const auto answer = open([&] {
            // Place 0 is the tick box, hidden here, and places 1 to 10 are for the statement's
            // columns.
            for (int place = 0; place < 11; ++place) {
                if (!table(dialog).isColumnHidden(place)) captions << dialog.cxGrid1DBTableView1->Columns()[place]->Caption();
            }
            // A disabled horizontal scroll bar is the sign that the columns fit the width of the
            // grid.
            stretched = !table(dialog).horizontalScrollBar()->isEnabled();
            dialog.B_Cancela->click();
        });
        EXPECT_EQ(answer, nullptr);
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(stretched, c.stretched);
        expectReset(dialog.parametrosPesquisa);
    }
}

// Eleven columns are one more than the ten places of the grid. Open then answers null without
// showing the dialog or raising an error, and still closes the query and resets the parameters.
TEST_F(MultiSelectTest, TooManyColumnsEndOpenQuietly) {
    dialog.parametrosPesquisa.Sql = QStringLiteral("select 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j, 11 k from dual");
    bool shownAtAll = false;
    // If the dialog did show, this would run in its event loop and reject it, so the test would
    // fail rather than wait forever.
    QTimer::singleShot(0, &dialog, [&] {
        shownAtAll = dialog.isVisible();
        dialog.reject();
    });
    EXPECT_EQ(dialog.Open(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shownAtAll);
    expectReset(dialog.parametrosPesquisa);
    EXPECT_FALSE(dialog.Query.Active());
    EXPECT_TRUE(errors.isEmpty());
}

}  // namespace

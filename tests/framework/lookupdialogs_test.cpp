/*
 * Drives three lookup dialogs through real modal sessions and checks how they search, sort,
 * confirm and react to keys on the four rows of korva.item_lista. As a rule a test hands
 * whileShown a script and an Open call: the script is queued first, Open then blocks in the
 * dialog, and the script types, clicks and copies what it sees into locals that are checked after
 * Open has returned. The script has to close the dialog itself, otherwise the helper reports a
 * failure and cancels it. The fixture collects message box texts in shown and errors that reach
 * the application's handler in errors.
 */
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "framework/pesquisaglobal.h"
#include "framework/pesquisaglobal2.h"
#include "framework/pesquisaglobal5.h"
#include "framework/searchpanel.h"
#include "framework/statementmarkers.h"
#include "lookupfixture.h"
#include "platform/core/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

using namespace platform;
using namespace platform::ui;

namespace {

const QString kItems = QStringLiteral("select id, nome, peso from korva.item_lista");

using LookupTest = LookupFixture;

// Column places count from 1 over the statement's own columns, ROWID included. Result place 2 is
// therefore ID, and choosing Pernil answers 3, although the search list and the visible grid leave
// ROWID out.
TEST_F(LookupTest, RowidIsNeitherListedNorShownButCountsAsAColumn) {
    TF_PesquisaGlobal5 dialog;
    const struct {
        int defaultField;
        // Place 1 is ROWID, which the search list lacks, so no entry is selected; place 3 is NOME,
        // the second entry of that list.
        QString chosen;
    } cases[] = {{1, QString()}, {3, QStringLiteral("NOME")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defaultField);
        const Variant id = whileShown(
            dialog,
            [&] {
                EXPECT_EQ(comboItems(dialog.Panel1->ComboBox1), (QStringList{"ID", "NOME", "PESO"}));
                EXPECT_EQ(dialog.Panel1->ComboBox1->currentText(), c.chosen);
                EXPECT_TRUE(table(dialog).isColumnHidden(0));
                EXPECT_FALSE(table(dialog).isColumnHidden(1));
                dialog.Query.Locate(QStringLiteral("NOME"), QStringLiteral("Pernil"));
                table(dialog).setFocus();
                QTest::keyClick(&table(dialog), Qt::Key_Return);
            },
            [&] {
                return dialog.Open(QStringLiteral("select rowid, t.id, t.nome, t.peso from korva.item_lista t"), 2,
                                   c.defaultField, 3, pgWordSearch, QStringLiteral("NOME"));
            });
        EXPECT_EQ(id.toText(), QStringLiteral("3"));
        // A confirmed call leaves the query closed; the next round opens the same dialog again.
        EXPECT_FALSE(dialog.Query.Active());
    }
}

// The number of rows found decides whether Enter ends the dialog: "p" leaves Picanha and Pernil,
// so it stays open on the first, while "pic" leaves Picanha alone and is confirmed at once with
// result place 2, the name.
TEST_F(LookupTest, OneRowFoundConfirmsTwoRowsGoBackToTheFirst) {
    TF_PesquisaGlobal5 dialog;
    QStringList afterTwo;
    int conditionLines = 0;
    const Variant picked = whileShown(
        dialog,
        [&] {
            // "Iniciado" by the default operator 1, upper-cased: Picanha and Pernil.
            QTest::keyClicks(dialog.Panel1->Word_Search, QStringLiteral("p"));
            QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_Return);
            afterTwo = names(dialog.Query);
            EXPECT_EQ(dialog.Query.RecNo(), 1);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.focusWidget(), dialog.Panel1->Word_Search);  // ended silently: no move to the grid
            dialog.Panel1->Word_Search->setText(QStringLiteral("pic"));
            QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_Return);
            // The key press above has already ended the dialog, but Open returns only after this
            // script does, so the statement of the second search can still be read here.
            const QStringList lines = dialog.Query.SQL();
            // The second search has to replace the first one's condition; a condition merely
            // appended would make this count 2.
            conditionLines = static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const QString& line) {
                return line.startsWith(QLatin1String("WHERE "));
            }));
        },
        [&] { return dialog.Open(kItems, 2, 2, 1, pgWordSearch, {}); });
    EXPECT_EQ(afterTwo, (QStringList{"Picanha", "Pernil"}));
    EXPECT_EQ(picked.toText(), QStringLiteral("Picanha"));
    EXPECT_EQ(conditionLines, 1);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(LookupTest, SearchingTwiceKeepsOneConditionAndTheChosenSort) {
    TF_PesquisaGlobal2 dialog;
    QStringList statement;
    QStringList listed;
    whileShown(
        dialog,
        [&] {
            // The sort is chosen before either search, so the final statement shows whether it
            // survives both of them.
            clickTitle(dialog, QStringLiteral("NOME"));
            dialog.Panel1->Word_Search->setText(QStringLiteral("a"));
            dialog.B_Pesquisa->click();
            // The same text now has to stand at the end of the name: of the four names Alcatra and
            // Picanha end in "a", Lombo and Pernil do not.
            dialog.Panel1->ComboBox2->setCurrentIndex(dialog.Panel1->ComboBox2->findText(QStringLiteral("Finalizado")));
            QTest::keyClick(dialog.Panel1->Word_Search, Qt::Key_Return);
            // After a search with two hits this dialog moves the focus to the grid, where
            // TF_PesquisaGlobal5 leaves it in the text box.
            EXPECT_EQ(dialog.focusWidget(), &table(dialog));
            statement = dialog.Query.SQL();
            listed = names(dialog.Query);
            dialog.B_Cancela->click();
        },
        [&] { return dialog.Open(kItems, 2, 2, 1, pgWordSearch); });
    // The caller's statement stands unchanged inside an outer select, and the condition and the
    // sort each have one line under their own marker. The value appears as a parameter, and after
    // two searches there is still a single WHERE line.
    EXPECT_EQ(statement, (QStringList{"SELECT * FROM (", kItems, ")", "/* Clausula WHERE */",
                                      "WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA", "/* Clausula ORDER BY */",
                                      "ORDER BY \"NOME\""}));
    EXPECT_EQ(listed, (QStringList{"Alcatra", "Picanha"}));
}

// The operator argument is a place in the dialog's own list, not a shared code: 1 means "Iniciado"
// in one dialog and "Contendo" in the other, so the same call arguments search differently.
TEST_F(LookupTest, DefaultOperatorCountsInEachDialogsOwnList) {
    TF_PesquisaGlobal5 five;
    TF_PesquisaGlobal2 two;
    const struct {
        ColumnSearchDialog* dialog;
        // The two Open methods take different argument lists, so each case carries its call as a
        // closure.
        std::function<Variant()> open;
        const char* first;
    } cases[] = {
        {&five, [&] { return five.Open(kItems, 1, 2, 1, pgWordSearch, {}); }, "Iniciado"},
        {&two, [&] { return two.Open(kItems, 1, 2, 1, pgWordSearch); }, "Contendo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        QString chosen;
        const Variant result = whileShown(
            *c.dialog,
            [&] {
                chosen = c.dialog->Panel1->ComboBox2->currentText();
                QTest::keyClick(c.dialog->Panel1->Word_Search, Qt::Key_Escape);
            },
            c.open);
        EXPECT_EQ(chosen, QLatin1String(c.first));
        // Esc cancels, and a cancelled call answers a null Variant, which a caller can tell from a
        // chosen row.
        EXPECT_TRUE(result.isNull());
    }
}

// Values holding quotes or wildcards must be compared as plain data. Spliced into the statement,
// the first one would close the literal and make the condition true for every row.
TEST_F(LookupTest, TheSearchValueIsBoundNeverSpliced) {
    TF_PesquisaGlobal2 dialog;
    const struct {
        const char* value;
        const char* operador;
        QRadioButton* SearchPanel::*option;
        // The names that should be listed. The quoted values match no name, "%" under "=" is an
        // ordinary character rather than a wildcard, and the blanks around "ica" are dropped, so
        // it finds Picanha.
        QStringList expected;
    } cases[] = {
        {"x' OR '1'='1", "Contendo", &SearchPanel::RadioMaiuscula, {}},
        {"%", "=", &SearchPanel::RadioIdentico, {}},
        {"o'", "Contendo", &SearchPanel::RadioMinuscula, {}},
        {"  ica ", "Contendo", &SearchPanel::RadioMinuscula, {"Picanha"}},
        {"Lombo", "<>", &SearchPanel::RadioIdentico, {"Picanha", "Pernil", "Alcatra"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        QStringList listed;
        QString text;
        whileShown(
            dialog,
            [&] {
                // The rounds share one dialog, so each sets the text, the operator and the case
                // option instead of relying on what the previous round left.
                dialog.Panel1->Word_Search->setText(QString::fromUtf8(c.value));
                dialog.Panel1->ComboBox2->setCurrentText(QLatin1String(c.operador));
                (dialog.Panel1->*c.option)->setChecked(true);
                table(dialog).setFocus();
                // F3 starts the search with the focus in the grid, too.
                QTest::keyClick(&table(dialog), Qt::Key_F3);
                listed = names(dialog.Query);
                text = dialog.Query.SQLText();
                QTest::keyClick(&table(dialog), Qt::Key_Escape);
            },
            [&] { return dialog.Open(kItems, 1, 2, 3, pgWordSearch); });
        EXPECT_EQ(listed, c.expected);
        // Compared without its outer blanks, because the blanks are dropped before searching and
        // the untrimmed text could be absent even if the value were spliced.
        EXPECT_FALSE(text.contains(QString::fromUtf8(c.value).trimmed()));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    }
}

// Two kinds of failure: a statement the database refuses makes Open throw to its caller before the
// dialog shows, while a failed search inside the shown dialog goes to the application's handler
// and the operator can try again.
TEST_F(LookupTest, FailuresFailOpenBeforeShowingOrReachTheHandlerAndLeaveTheDialogOpen) {
    TF_PesquisaGlobal5 dialog;
    bool shownAtAll = false;
    // Runs in the dialog's own event loop if it does get shown, where it notes that and rejects
    // the dialog, so the test fails instead of hanging.
    QTimer::singleShot(0, &dialog, [&] {
        shownAtAll = dialog.isVisible();
        dialog.reject();
    });
    EXPECT_THROW(dialog.Open(QStringLiteral("select nada from korva.item_lista"), 1, 1, 1, pgWordSearch, {}),
                 std::exception);
    EXPECT_FALSE(dialog.Query.Active());
    // Open has thrown without running the timer, so it is let run now, while its captured locals
    // still exist; it must find the dialog hidden.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shownAtAll);

    // ROWID as the default column leaves no column chosen: the database refuses the
    // search, the dialog stays; the next search writes a sound line.
    const Variant result = whileShown(
        dialog,
        [&] {
            dialog.Panel1->Word_Search->setText(QStringLiteral("lom"));
            dialog.B_Localiza->click();
            // The click returns normally: the error has been taken by the exception hook and does
            // not pass through this script.
            EXPECT_EQ(errors.size(), 1);
            EXPECT_TRUE(dialog.isVisible());
            // A failed search must not leave an override cursor behind.
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            dialog.Panel1->ComboBox1->setCurrentText(QStringLiteral("NOME"));
            // With NOME chosen, "lom" at the start of the name finds Lombo alone, so this click
            // also closes the dialog and no cancel is needed.
            dialog.B_Localiza->click();
        },
        [&] { return dialog.Open(QStringLiteral("select rowid, nome from korva.item_lista"), 2, 1, 1, pgWordSearch, {}); });
    EXPECT_EQ(result.toText(), QStringLiteral("Lombo"));
}

TEST_F(LookupTest, KeysActByWhereTheFocusIs) {
    TF_PesquisaGlobal5 five;
    TF_PesquisaGlobal2 two;
    TF_PesquisaGlobal global;
    enum Place { Text, OperatorList, Grid, OkButton };
    const struct {
        const char* name;
        LookupDialog* dialog;
        Place place;
        int key;
        int expected;  // the modal result, or -1: still open
    } cases[] = {
        {"5: Enter in the operator list confirms", &five, OperatorList, Qt::Key_Return, mrOk},
        {"5: Esc in the text cancels", &five, Text, Qt::Key_Escape, mrCancel},
        {"5: Enter on a tool button confirms", &five, OkButton, Qt::Key_Return, mrOk},
        {"2: Enter in the operator list searches", &two, OperatorList, Qt::Key_Return, -1},
        {"2: Esc in the operator list cancels", &two, OperatorList, Qt::Key_Escape, mrCancel},
        {"global: Enter in the grid confirms", &global, Grid, Qt::Key_Return, mrOk},
        {"global: Esc in the text does nothing", &global, Text, Qt::Key_Escape, -1},
        {"global: Esc in the grid cancels", &global, Grid, Qt::Key_Escape, mrCancel},
        {"global: F3 in the text does nothing", &global, Text, Qt::Key_F3, -1},
    };
    // This dialog takes its statement and settings from members set before Open; the other two get
    // them as arguments. They are set once, as its three or more rounds reuse them.
    global.Query.setSQLText(QStringLiteral("select id, nome from korva.item_lista where upper(nome) like :WordSearch"));
    global.ResultField = 1;
    global.WordSearch = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int result = -1;
        whileShown(
            *c.dialog,
            [&] {
                QWidget* target = &table(*c.dialog);
                // Found by object name, because TF_PesquisaGlobal holds its text box directly
                // while the other two keep theirs in Panel1.
                if (auto* word = c.dialog->findChild<QLineEdit*>(QStringLiteral("Word_Search")); c.place == Text) {
                    target = word;
                }
                if (c.place == OperatorList) target = c.dialog->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
                if (c.place == OkButton) target = c.dialog->B_OK;
                target->setFocus();
                QTest::keyClick(target, Qt::Key(c.key));
                // Read before the cancel below, which would itself close the dialog and hide the
                // fact that the key had left it open.
                if (!c.dialog->isVisible()) result = c.dialog->result();
                if (c.dialog->isVisible()) c.dialog->B_Cancela->click();
            },
            [&] {
                if (c.dialog == &five) return five.Open(kItems, 1, 2, 3, pgWordSearch, {});
                if (c.dialog == &two) return two.Open(kItems, 1, 2, 3, pgWordSearch);
                return global.Open();
            });
        EXPECT_EQ(result, c.expected);
    }
}

// Each click on the same title reverses the order, starting with ascending, so the third click
// lists the same as the first. The search and double click that follow check that the chosen row's
// values are kept after the dialog has closed.
TEST_F(LookupTest, GlobalSortsByTitlesTogglingAndKeepsTheChosenRow) {
    TF_PesquisaGlobal& dialog = *new TF_PesquisaGlobal;
    std::unique_ptr<TF_PesquisaGlobal> owner(&dialog);
    dialog.Query.setSQLText(QStringLiteral("select id, nome from korva.item_lista\nwhere upper(nome) like :WordSearch"));
    dialog.ResultField = 2;
    dialog.WordSearch = true;
    std::vector<QStringList> orders;
    QString lastStatement;
    const Variant picked = whileShown(
        dialog,
        [&] {
            for (int click = 0; click < 3; ++click) {
                clickTitle(dialog, QStringLiteral("NOME"));
                orders.push_back(names(dialog.Query));
            }
            // Taken after the third click, so the sort is ascending again, and a single ORDER BY
            // shows that the earlier ones were replaced.
            lastStatement = dialog.Query.SQL().join(QLatin1Char('|'));
            dialog.Word_Search->setFocus();
            QTest::keyClicks(dialog.Word_Search, QStringLiteral("L"));
            // As an ending, "L" leaves Pernil alone; Lombo only begins with it.
            dialog.RadioFinalizado->setChecked(true);
            QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
            orders.push_back(names(dialog.Query));
            doubleClickCell(dialog, 0, 1);
        },
        [&] { return dialog.Open(); });
    // Stops the test here if an entry is absent, since the lines below index the vector.
    ASSERT_EQ(orders.size(), 4U);
    EXPECT_EQ(orders[0], (QStringList{"Alcatra", "Lombo", "Pernil", "Picanha"}));
    EXPECT_EQ(orders[1], (QStringList{"Picanha", "Pernil", "Lombo", "Alcatra"}));
    EXPECT_EQ(orders[2], orders[0]);
    EXPECT_EQ(orders[3], (QStringList{"Pernil"}));
    EXPECT_EQ(lastStatement.simplified(), QStringLiteral("select id, nome from korva.item_lista| where upper(nome) like "
                                                         ":WordSearch order by \"NOME\" ASC /* ORDER ASC */"));
    EXPECT_EQ(picked.toText(), QStringLiteral("Pernil"));
    ASSERT_EQ(dialog.Results.size(), 2U);
    // GetResults counts columns from 1: 1 is the id, and 2 is the name, which is also what
    // ResultField 2 made Open answer.
    EXPECT_EQ(dialog.GetResults(1).toText(), QStringLiteral("3"));
    EXPECT_EQ(dialog.GetResults(2).toText(), QStringLiteral("Pernil"));

    // Cancel leaves the last answer.
    whileShown(
        dialog,
        [&] {
            table(dialog).setFocus();
            QTest::keyClick(&table(dialog), Qt::Key_Escape);
        },
        [&] { return dialog.Open(); });
    EXPECT_EQ(dialog.GetResults(2).toText(), QStringLiteral("Pernil"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(LookupTest, GlobalTitleSortOfAWordHoldingWhereFailsAndRestoresTheList) {
    TF_PesquisaGlobal dialog;
    // The alias contains the letters of "where" although the statement has no condition. It is
    // given as two lines so that the check on after also covers the line division.
    const QStringList statement{QStringLiteral("select id, nome wherehouse"), QStringLiteral("from korva.item_lista")};
    dialog.Query.setSQL(statement);
    dialog.ResultField = 2;
    dialog.WordSearch = false;
    int rows = 0;
    QStringList after;
    whileShown(
        dialog,
        [&] {
            EXPECT_TRUE(dialog.Panel1->isHidden());
            clickTitle(dialog, QStringLiteral("ID"));
            // -1 marks a closed query, so a list that was not reopened cannot be mistaken for an
            // empty one.
            rows = dialog.Query.Active() ? dialog.Query.RecordCount() : -1;
            after = dialog.Query.SQL();
            table(dialog).setFocus();
            QTest::keyClick(&table(dialog), Qt::Key_Escape);
        },
        [&] { return dialog.Open(); });
    EXPECT_EQ(shown, (QStringList{"Erro no filtro!"}));
    EXPECT_EQ(after, statement);
    EXPECT_EQ(rows, 4);
    EXPECT_TRUE(errors.isEmpty());
}

// One dialog object is opened three times. Search text and case option outlast a cancelled call,
// and the text comes back selected, so typing replaces it.
TEST_F(LookupTest, SettingsStayBetweenCalls) {
    TF_PesquisaGlobal5 dialog;
    whileShown(
        dialog,
        [&] {
            dialog.Panel1->Word_Search->setText(QStringLiteral("zz"));
            dialog.Panel1->RadioIdentico->setChecked(true);
            dialog.B_Cancela->click();
        },
        [&] { return dialog.Open(kItems, 1, 2, 3, pgWordSearch, {}); });
    bool selected = false;
    whileShown(
        dialog,
        [&] {
            EXPECT_EQ(dialog.focusWidget(), dialog.Panel1->Word_Search);
            selected = dialog.Panel1->Word_Search->selectedText() == QStringLiteral("zz");
            EXPECT_TRUE(dialog.Panel1->RadioIdentico->isChecked());
            EXPECT_TRUE(dialog.B_Localiza->isEnabled());
            dialog.B_Cancela->click();
        },
        [&] { return dialog.Open(kItems, 1, 2, 3, pgWordSearch, {}); });
    EXPECT_TRUE(selected);
    // A plain list: no panel, no search command, the focus in the grid.
    whileShown(
        dialog,
        [&] {
            EXPECT_TRUE(dialog.Panel1->isHidden());
            EXPECT_TRUE(dialog.B_Localiza->isHidden());
            EXPECT_EQ(dialog.focusWidget(), &table(dialog));
            QTest::keyClick(&table(dialog), Qt::Key_F3);
            // In the layout of the searched and sorted statement above, a condition and a sort
            // line make seven lines; five means F3 has added neither.
            EXPECT_EQ(dialog.Query.SQL().size(), 5);
            dialog.B_Cancela->click();
        },
        [&] { return dialog.Open(kItems, 1, 2, 3, pgSingle, {}); });
}

}  // namespace

/*
 * Tests the filter dialog, which turns rows of criteria into a WHERE condition with bound
 * parameters and runs it on the query it is given. Most tests go through filter(): it builds a new
 * dialog, fills its criteria, has the answer ready and calls Filtro(), after which the dialog's OK
 * flag, the query's text and its rows are compared. The query lives as long as the test, so a
 * later call starts from the text that the earlier one left.
 */
#include <QTimer>
#include <QToolButton>

#include "framework/filtroglobal2.h"
#include "listfixture.h"
#include "platform/core/exceptions.h"
#include "platform/db/query.h"
#include "platform/ui/messagebox.h"

using namespace platform;
using namespace platform::db;
using namespace platform::ui;

namespace {

// Descending by id, so the expected names run Alcatra, Pernil, Picanha, Lombo, for ids 4 to 1.
const QStringList kItems = {QStringLiteral("select id, nome, data_criacao, peso"), QStringLiteral("  from korva.item_lista"),
                            QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */"),
                            QStringLiteral("order by id desc")};

// The members stand in the order of the dialog's criteria fields; filter() copies them by
// position.
struct Criterion {
    const char* conector;
    const char* campo;
    const char* operador;
    const char* valor1;
    const char* valor2;
};

class FilterTest : public ListFixture {
protected:
    // The base fixture is set up first, as the items are then read from its database.
    void SetUp() override {
        ListFixture::SetUp();
        items.setSQL(kItems);
        items.Open();
    }

    // Runs the filter on the items with these criteria, answering the dialog with OK.
    void filter(std::initializer_list<Criterion> criteria, int result = mrOk) {
        // Replaces the dialog of the previous call, and keeps the new one afterwards so that a
        // test can read its OK flag.
        dialog = std::make_unique<TF_FiltroGlobal2>();
        dialog->Q_Criterio.Open();
        for (const Criterion& c : criteria) {
            dialog->Q_Criterio.Append();
            const char* values[] = {c.conector, c.campo, c.operador, c.valor1, c.valor2};
            // Values go in as text, as a user would type them. Turning them into dates or numbers
            // is left to Filtro().
            for (int i = 0; i < 5; ++i) dialog->Q_Criterio.Fields(i).setAsString(QString::fromUtf8(values[i]));
            dialog->Q_Criterio.Post();
        }
        // Drops the titles of earlier calls, so that shown tells of this run alone.
        shown.clear();
        answer(result);
        // Refused criteria end in an exception after the message. It is caught here so that a test
        // can go on to look at the query.
        try {
            dialog->Filtro(items);
        } catch (const platform::Exception&) {
            aborted = true;
        }
    }

    QStringList names() {
        QStringList out;
        for (items.First(); !items.Eof(); items.Next()) out << items.FieldByName(QStringLiteral("NOME")).AsString();
        return out;
    }

    Query items;
    std::unique_ptr<TF_FiltroGlobal2> dialog;
    bool aborted = false;
};

TEST_F(FilterTest, WritesTheConditionBelowTheMarkerAndKeepsTheOrderLines) {
    filter({{"OU", "NOME", "DIFERENTE", "Lombo", ""}, {"E", "PESO", "MAIOR IGUAL", "7,25", ""},
            {"OU", "NOME", "INICIADO", "Pi", ""}});
    EXPECT_TRUE(dialog->OK);
    // The first criterion's OU is not written, since nothing stands before it; E becomes AND and
    // OU becomes OR. The values appear as numbered parameters only.
    EXPECT_EQ(items.SQL(), (kItems.mid(0, 2) + QStringList{"/* Clausula WHERE */", "WHERE ",
                                                          "  \"NOME\" <> :FILTRO_1", "AND  \"PESO\" >= :FILTRO_2",
                                                          "OR  \"NOME\" LIKE :FILTRO_3", "/* Clausula ORDER BY */",
                                                          "order by id desc"}));
    // AND binds tighter than OR: Alcatra and Pernil pass the first two conditions together, and
    // Picanha comes in through its first letters alone. The 7,25 is read with a decimal comma.
    EXPECT_EQ(names(), (QStringList{"Alcatra", "Pernil", "Picanha"}));
    EXPECT_TRUE(dialog->ParametersValues.empty());

    // Filtering again replaces the condition.
    filter({{"", "NOME", "CONTENDO", "an", ""}});
    EXPECT_EQ(items.SQL().mid(3, 2), (QStringList{"WHERE ", "  \"NOME\" LIKE :FILTRO_1"}));
    // Two lines of select, the WHERE marker, WHERE, one condition, the ORDER BY marker and the
    // order: 7, so nothing is left of the three earlier conditions.
    EXPECT_EQ(items.SQL().size(), 7);
    EXPECT_EQ(names(), (QStringList{"Picanha"}));

    // No criteria: the filter goes, OK is still set.
    filter({});
    EXPECT_TRUE(dialog->OK);
    // The WHERE marker goes along with the condition; the order lines stay.
    EXPECT_EQ(items.SQL(), (kItems.mid(0, 2) + kItems.mid(3)));
    EXPECT_EQ(items.RecordCount(), 4);
}

TEST_F(FilterTest, BindsEveryValueByTheColumnsType) {
    // One criterion for each way of building parameters. Spaces around dates and list entries are
    // accepted, and a list or a range needs more than one value from its text.
    const struct {
        const char* name;
        Criterion criterion;
        QStringList expected;
    } cases[] = {
        {"dates between", {"", "DATA_CRIACAO", "ENTRE", " 11/05/2024", "01/06/2024 "}, {"Alcatra", "Pernil", "Picanha"}},
        {"numbers in a list", {"", "ID", "DENTRO", "1, 3,4", ""}, {"Alcatra", "Pernil", "Lombo"}},
        {"texts in a list", {"", "NOME", "DENTRO", "Lombo,Pernil", ""}, {"Pernil", "Lombo"}},
        {"ends with", {"", "NOME", "FINALIZADO", "ha", ""}, {"Picanha"}},
        {"null", {"", "DATA_CRIACAO", "NULO", "", ""}, {}},
        {"a value with quotes stays a value", {"", "NOME", "IGUAL", "x' OR '1'='1", ""}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        filter({c.criterion});
        EXPECT_TRUE(dialog->OK);
        EXPECT_EQ(names(), c.expected);
        // Only the dialog itself appeared, no message box.
        EXPECT_TRUE(shown == QStringList{QStringLiteral("Filtro")});
    }
    // The parameter is that of the last case, the text with quotes: it was bound as a string and
    // compared as a whole, so it matches no name.
    const Param* from = items.Params().FindParam(QStringLiteral("FILTRO_1"));
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from->DataType(), ftString);
    filter({{"", "DATA_CRIACAO", "ENTRE", "11/05/2024", "01/06/2024"}});
    EXPECT_EQ(items.ParamByName(QStringLiteral("FILTRO_1")).DataType(), ftDateTime);
    // Day before month: 01/06/2024 is the first of June.
    EXPECT_EQ(items.ParamByName(QStringLiteral("FILTRO_2")).Value(), Variant(DateTime::fromDate({2024, 6, 1})));
}

// Every refusal must leave text and rows alone, be it for the value, the operator or the column
// name.
TEST_F(FilterTest, RefusedCriteriaLeaveTheQueryAsItWas) {
    // Starts from a filtered query, so that going back to the unfiltered text would be noticed as
    // well. Three of the four items weigh more than 5.
    filter({{"", "PESO", "MAIOR", "5", ""}});
    const QStringList before = items.SQL();
    // 31/02/2024 has the right form but is no day of the calendar. Column names must match
    // exactly, letter case included, as they are written in quotes into the SQL.
    const struct {
        const char* name;
        Criterion criterion;
        const char* message;
    } cases[] = {
        {"starts-with on a date", {"", "DATA_CRIACAO", "INICIADO", "10/05", ""}, "Data Inválida!\n\rFormato válido : DD/MM/AAAA"},
        {"not a date", {"", "DATA_CRIACAO", "IGUAL", "31/02/2024", ""}, "Data Inválida!\n\rFormato válido : DD/MM/AAAA"},
        {"text for a number", {"", "PESO", "IGUAL", "doze", ""}, "Erro no Critério de Seleção!"},
        {"pattern on a number", {"", "ID", "CONTENDO", "1", ""}, "Erro no Critério de Seleção!"},
        {"no column of the query", {"", "NOME\" IS NOT NULL OR \"ID", "NULO", "", ""}, "Erro no Critério de Seleção!"},
        {"column in other letters", {"", "nome", "IGUAL", "Lombo", ""}, "Erro no Critério de Seleção!"},
        {"unknown operator", {"", "NOME", "PARECIDO", "x", ""}, "Erro no Critério de Seleção!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        filter({c.criterion});
        EXPECT_FALSE(dialog->OK);
        // First the dialog, then the one message that explains the refusal.
        EXPECT_EQ(shown, (QStringList{"Filtro", QString::fromUtf8(c.message)}));
        EXPECT_EQ(items.SQL(), before);
        EXPECT_EQ(items.RecordCount(), 3);
    }
    // A criterion that would be accepted, but cancelled: it must not reach the query.
    filter({{"", "PESO", "IGUAL", "3", ""}}, mrCancel);
    EXPECT_FALSE(dialog->OK);
    EXPECT_EQ(items.SQL(), before);
}

TEST_F(FilterTest, OperatorDecidesWhichValuesTakeInput) {
    TF_FiltroGlobal2 dialog;
    // Set before the insert, which takes the new row's column from it.
    dialog.CampoDefault = QStringLiteral("NOME");
    dialog.Q_Criterio.Open();
    // A new row starts as E, IGUAL and the default column, so only a value has to be typed.
    dialog.DBNavigator1->BtnClick(NavigateBtn::nbInsert);
    EXPECT_EQ(dialog.Q_Criterio.FieldByName(QStringLiteral("CONECTOR")).AsString(), QStringLiteral("E"));
    EXPECT_EQ(dialog.Q_Criterio.FieldByName(QStringLiteral("OPERADOR")).AsString(), QStringLiteral("IGUAL"));
    EXPECT_EQ(dialog.Q_Criterio.FieldByName(QStringLiteral("CAMPO")).AsString(), QStringLiteral("NOME"));
    GridModel& model = dialog.DBCtrlGrid1->model();
    // Asks the grid's model, whose flags decide whether a cell of the first row opens for typing.
    const auto editable = [&](GridColumn* c) { return bool(model.flags(model.index(0, dialog.DBCtrlGrid1->indexOf(c))) & Qt::ItemIsEditable); };
    EXPECT_TRUE(editable(dialog.DBEdit1));
    EXPECT_FALSE(editable(dialog.DBEdit2));
    // ENTRE comes first, because it is what opens the second value, needed for the upper end of a
    // range.
    model.setData(model.index(0, dialog.DBCtrlGrid1->indexOf(dialog.DBComboBox2)), QStringLiteral("ENTRE"), Qt::EditRole);
    model.setData(model.index(0, dialog.DBCtrlGrid1->indexOf(dialog.DBEdit1)), QStringLiteral("1"), Qt::EditRole);
    model.setData(model.index(0, dialog.DBCtrlGrid1->indexOf(dialog.DBEdit2)), QStringLiteral("9"), Qt::EditRole);
    EXPECT_TRUE(editable(dialog.DBEdit2));
    EXPECT_EQ(dialog.Q_Criterio.FieldByName(QStringLiteral("VALOR2")).AsString(), QStringLiteral("9"));
    model.setData(model.index(0, dialog.DBCtrlGrid1->indexOf(dialog.DBComboBox2)), QStringLiteral("MAIOR"), Qt::EditRole);
    // MAIOR takes one value, so the 9 is cleared and the 1 stays. NULO, further down, takes none
    // and clears that too.
    EXPECT_TRUE(dialog.Q_Criterio.FieldByName(QStringLiteral("VALOR2")).IsNull());
    EXPECT_EQ(dialog.Q_Criterio.FieldByName(QStringLiteral("VALOR1")).AsString(), QStringLiteral("1"));
    model.setData(model.index(0, dialog.DBCtrlGrid1->indexOf(dialog.DBComboBox2)), QStringLiteral("NULO"), Qt::EditRole);
    EXPECT_TRUE(dialog.Q_Criterio.FieldByName(QStringLiteral("VALOR1")).IsNull());
    EXPECT_FALSE(editable(dialog.DBEdit1));
    dialog.DBNavigator1->BtnClick(NavigateBtn::nbDelete);  // no question asked
    EXPECT_EQ(dialog.Q_Criterio.RecordCount(), 0);
}

// The real dialog, shown and closed by its Cancel button.
TEST_F(FilterTest, TheRealDialogClosesByItsButtons) {
    TF_FiltroGlobal2 dialog;
    dialog.Q_Criterio.Open();
    // Queued before Filtro() blocks; the click is delivered by the dialog's own event loop.
    // Without it the test would wait for ever.
    QTimer::singleShot(0, dialog.B_Cancela, &QToolButton::click);
    dialog.Filtro(items);
    EXPECT_FALSE(dialog.OK);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Filtro"));
    // No default was given, so the query's first column is taken.
    EXPECT_EQ(dialog.CampoDefault, QStringLiteral("ID"));
    // The columns are offered in the order of the select list.
    EXPECT_EQ(dialog.DBComboBox1->PickList(), (QStringList{"ID", "NOME", "DATA_CRIACAO", "PESO"}));
}

}  // namespace

/*
 * Shows a TF_Single_Form5 window and checks its keyboard handling and tool bar. Enter passes the
 * focus on from a line edit, but a memo and a grid keep it, and Esc closes the window. Closing
 * only hides it, so each test releases the window with FreeForm at its end.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/singleform5.h"
#include "platform/ui/datagrid.h"
#include "listfixture.h"

using namespace platform::ui;

namespace {

class SingleFormTest : public ListFixture {};

TEST_F(SingleFormTest, EnterMovesBetweenControlsExceptInEditorsAndEscCloses) {
    TF_Single_Form5* window = CreateForm<TF_Single_Form5>();
    auto* layout = new QVBoxLayout(window->ClientArea());
    auto* first = new QLineEdit(window->ClientArea());
    auto* second = new QLineEdit(window->ClientArea());
    auto* memo = new QPlainTextEdit(window->ClientArea());
    auto* grid = new GridTableView(window->ClientArea());
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(memo),
                       static_cast<QWidget*>(grid)}) {
        layout->addWidget(w);
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("<Inserir um Título>"));
    EXPECT_EQ(window->B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
    window->show();
    // The application's focus widget is that of the active window, so the checks below need this.
    QApplication::setActiveWindow(window);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), second);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    // The memo has to receive the key as a line break, not just keep the focus.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n"));
    grid->table().setFocus();
    QTest::keyClick(&grid->table(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&grid->table()));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    FreeForm(window);
}

// The tool bar's buttons stand at its left, however wide the window is.
TEST_F(SingleFormTest, ToolBarButtonsStandAtTheLeft) {
    TF_Single_Form5* window = CreateForm<TF_Single_Form5>();
    window->resize(1000, 400);
    window->show();
    // Lets the layout place the button for the new width before its position is read.
    QApplication::processEvents();
    // In a window 1000 wide, a centred or right-aligned button would lie far beyond 200.
    EXPECT_LT(window->B_Sair->geometry().right(), 200);
    FreeForm(window);
}

}  // namespace

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/ui/langdispatcher.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"

using namespace platform::ui;

namespace {

TEST(MessageBoxTest, TitlesAndButtonsFollowTheActiveLanguage) {
    LangDispatcher dispatcher;
    QString title;
    QStringList buttons;
    setModalAnswerer([&](const ModalRequest& r) -> std::optional<int> {
        title = r.title;
        buttons.clear();
        for (auto* b : r.window->findChildren<QPushButton*>()) buttons << b->text();
        return mrNo;
    });
    dispatcher.setActiveLanguage(2);
    EXPECT_EQ(MessageDlg(QStringLiteral("?"), MsgDlgType::mtConfirmation, {MsgDlgBtn::mbYes, MsgDlgBtn::mbNo}), mrNo);
    EXPECT_EQ(title, QStringLiteral("Confirmação"));  // no Spanish text: Portuguese stays
    EXPECT_TRUE(buttons.contains(QStringLiteral("&Si")));
    dispatcher.setActiveLanguage(3);
    MessageDlg(QStringLiteral("!"), MsgDlgType::mtError, {MsgDlgBtn::mbOK});
    EXPECT_EQ(title, QStringLiteral("Error"));
    setModalAnswerer(nullptr);
}

// A box of no kind has no title of its own: it takes the window's it speaks for, or the
// application's, never an empty one (which the toolkit fills with the program's name).
TEST(MessageBoxTest, ABoxOfNoKindIsTitledAfterTheActiveWindowOrTheApplication) {
    LangDispatcher dispatcher;
    QString title;
    setModalAnswerer([&](const ModalRequest& r) -> std::optional<int> {
        title = r.window->windowTitle();
        return mrOk;
    });
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Planejamento"));
    MessageDlg(QStringLiteral("Impressão finalizada"), MsgDlgType::mtCustom, {MsgDlgBtn::mbOK});
    EXPECT_EQ(title, QStringLiteral("Planejamento"));
    {
        // A modal window that is not (or no longer) the active one.
        QDialog modal;
        modal.setWindowTitle(QStringLiteral("Pré Etiqueta Produto"));
        modal.setModal(true);
        modal.show();
        QApplication::setActiveWindow(nullptr);
        MessageDlg(QStringLiteral("Impressão finalizada"), MsgDlgType::mtCustom, {MsgDlgBtn::mbOK});
        EXPECT_EQ(title, QStringLiteral("Pré Etiqueta Produto"));
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("Pré Etiqueta Quantidade"));
    window.show();
    QApplication::setActiveWindow(&window);
    MessageDlg(QStringLiteral("Impressão finalizada"), MsgDlgType::mtCustom, {MsgDlgBtn::mbOK});
    EXPECT_EQ(title, QStringLiteral("Pré Etiqueta Quantidade"));
    setModalAnswerer(nullptr);
}

TEST(MessageBoxTest, TheRealBoxClosesWithEnterOnItsDefaultButton) {
    LangDispatcher dispatcher;
    QTimer::singleShot(50, [] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(MessageDlg(QStringLiteral("Data/hora"), MsgDlgType::mtWarning, {MsgDlgBtn::mbOK}), mrOk);
}

}  // namespace

namespace {

// A window that lets events through while it is being shown, as the module's windows do
// while they load.
class PumpingDialog : public QDialog {
protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        QCoreApplication::processEvents();
    }
};

TEST(ModalTest, AWindowClosedWhileItIsBeingShownEndsItsModalRun) {
    PumpingDialog dialog;
    QTimer::singleShot(0, &dialog, [&] { dialog.done(QDialog::Accepted); });
    // Breaks a run that missed the close, so a failure ends instead of hanging the test.
    bool hung = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        hung = true;
        dialog.show();
        dialog.reject();
    });
    watchdog.start(3000);
    EXPECT_EQ(execModal(dialog), QDialog::Accepted);
    EXPECT_FALSE(hung);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ModalTest, TheRunEndsWithTheDialogsResultAndLeavesItNonModal) {
    QDialog dialog;
    QTimer::singleShot(20, &dialog, [&] { dialog.done(7); });
    EXPECT_EQ(execModal(dialog), 7);
    EXPECT_FALSE(dialog.testAttribute(Qt::WA_ShowModal));
}

}  // namespace

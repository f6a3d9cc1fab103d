#include <gtest/gtest.h>

#include <QApplication>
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

#include "platform/ui/messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <map>

#include "platform/ui/langdispatcher.h"
#include "platform/ui/modal.h"

namespace platform::ui {

namespace {

// Portuguese, Spanish, English; an empty text keeps the Portuguese one.
const std::map<MsgDlgType, QStringList> kTitles = {
    {MsgDlgType::mtConfirmation, {"Confirmação", "", "Confirm"}},
    {MsgDlgType::mtWarning, {"Advertência", "", "Warning"}},
    {MsgDlgType::mtInformation, {"Informação", "Informacíon", "Information"}},
    {MsgDlgType::mtError, {"Erro", "Error", "Error"}},
    {MsgDlgType::mtCustom, {"", "", ""}},
};

struct ButtonInfo {
    QStringList texts;
    int result;
    QMessageBox::ButtonRole role;
};

const std::map<MsgDlgBtn, ButtonInfo> kButtons = {
    {MsgDlgBtn::mbYes, {{"&Sim", "&Si", "&Yes"}, mrYes, QMessageBox::YesRole}},
    {MsgDlgBtn::mbNo, {{"&Não", "&No", "&No"}, mrNo, QMessageBox::NoRole}},
    {MsgDlgBtn::mbOK, {{"OK", "OK", "OK"}, mrOk, QMessageBox::AcceptRole}},
    {MsgDlgBtn::mbCancel, {{"Cancela", "Cancela", "Cancel"}, mrCancel, QMessageBox::RejectRole}},
    {MsgDlgBtn::mbAbort, {{"&Aborta", "", "&Abort"}, mrAbort, QMessageBox::RejectRole}},
    {MsgDlgBtn::mbRetry, {{"&Retry", "", "&Retry"}, mrRetry, QMessageBox::AcceptRole}},
    {MsgDlgBtn::mbIgnore, {{"&Ignore", "", "&Ignore"}, mrIgnore, QMessageBox::AcceptRole}},
    {MsgDlgBtn::mbAll, {{"&All", "", "&All"}, mrAll, QMessageBox::AcceptRole}},
    {MsgDlgBtn::mbNoToAll, {{"N&o to All", "", "N&o to All"}, mrNoToAll, QMessageBox::NoRole}},
    {MsgDlgBtn::mbYesToAll, {{"Yes to &All", "", "Yes to &All"}, mrYesToAll, QMessageBox::YesRole}},
    {MsgDlgBtn::mbHelp, {{"&Help", "", "&Help"}, mrNone, QMessageBox::HelpRole}},
};

const std::map<MsgDlgType, QMessageBox::Icon> kIcons = {
    {MsgDlgType::mtWarning, QMessageBox::Warning},
    {MsgDlgType::mtError, QMessageBox::Critical},
    {MsgDlgType::mtInformation, QMessageBox::Information},
    {MsgDlgType::mtConfirmation, QMessageBox::Question},
    {MsgDlgType::mtCustom, QMessageBox::NoIcon},
};

int activeLanguage() {
    const LangDispatcher* d = LangDispatcher::current();
    return d ? d->ActiveLanguage() : 1;
}

}  // namespace

QString messageBoxTitle(MsgDlgType type, int language) { return pickTranslation(kTitles.at(type), language); }

QString messageBoxButton(MsgDlgBtn button, int language) {
    return pickTranslation(kButtons.at(button).texts, language);
}

int MessageDlg(const QString& text, MsgDlgType type, std::initializer_list<MsgDlgBtn> buttons) {
    const int language = activeLanguage();
    QMessageBox box;
    box.setIcon(kIcons.at(type));
    box.setWindowTitle(messageBoxTitle(type, language));
    // A box of no kind is titled after the window it speaks for, or the application.
    if (box.windowTitle().isEmpty()) {
        // Just after another window closed, none may be active yet: the modal one speaks.
        const QWidget* window = QApplication::activeWindow() ? QApplication::activeWindow()
                                                              : QApplication::activeModalWidget();
        box.setWindowTitle(window && !window->windowTitle().isEmpty() ? window->windowTitle()
                                                                      : QGuiApplication::applicationDisplayName());
    }
    box.setText(text);
    std::map<QAbstractButton*, int> results;
    for (MsgDlgBtn b : buttons) {
        const ButtonInfo& info = kButtons.at(b);
        QAbstractButton* button = box.addButton(pickTranslation(info.texts, language), info.role);
        results[button] = info.result;
        if (box.defaultButton() == nullptr) box.setDefaultButton(qobject_cast<QPushButton*>(button));
    }
    if (auto answer = answerFor({&box, box.windowTitle(), text})) return *answer;
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // Closed without a button (Escape on a box without Cancel): as the toolkit, Cancel.
    return clicked ? results.at(clicked) : mrCancel;
}

}  // namespace platform::ui

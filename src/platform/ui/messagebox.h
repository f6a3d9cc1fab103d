#pragma once

#include <QString>
#include <initializer_list>

namespace platform::ui {

enum class MsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class MsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };

// Modal results, with the host toolkit's numbers.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                   mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10 };

// The toolkit's standard message box: title and buttons in the active language.
int MessageDlg(const QString& text, MsgDlgType type, std::initializer_list<MsgDlgBtn> buttons);

// Title and button texts in a language (1 Portuguese, 2 Spanish, 3 English).
QString messageBoxTitle(MsgDlgType type, int language);
QString messageBoxButton(MsgDlgBtn button, int language);

}  // namespace platform::ui

#pragma once

#include "framework/globalform5.h"

class QAction;
class QMenu;
class QToolButton;

// A plain window with a close button, Esc to close and Enter moving between controls.
// It sees every key before its controls do.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* owner = nullptr);

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

    void FormCreate() override;
    virtual void B_SairClick();
    virtual void Sair1Click();
    // Returns whether the key was used up.
    virtual bool FormKeyPress(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

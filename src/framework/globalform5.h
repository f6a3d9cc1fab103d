#pragma once

#include "framework/form.h"

class QFrame;
class QFrame;
class QVBoxLayout;

// A plain window with an empty white tool bar; derived windows fill ClientArea.
class TF_Global_Form5 : public TForm {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* owner = nullptr);

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;  // the tool bar: a white row of flat buttons
    QFrame* Bevel_Panel;
    QFrame* Panel_Separator_1;

    QWidget* ClientArea() const { return client_; }

protected:
    // Esc closes only the windows whose menu says so.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* client_;
};

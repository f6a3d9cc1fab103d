#pragma once

#include <QDialog>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// The error dialog: shows the operator text the database gives for a raw message and
// keeps the raw message as the technical one.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    // The application's handler of exceptions that escape a handler.
    void Translate(QObject* sender, const std::exception& error);
    // The five lines copied to the clipboard.
    QString informacoesTecnicas() const;

    QString sMensagemTecnica;
    QPlainTextEdit* Memo1;
    QPushButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();
};

extern TF_Erro* F_Erro;

#pragma once

#include <QDialog>
#include <exception>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// The error dialog: shows the operator text the database gives for a raw message and
// keeps the raw message as the technical one. Errors of the on-line accounting check are
// not shown here: the database records their inconsistencies, which are listed instead.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    // The application's handler of exceptions that escape a handler.
    void Translate(QObject* sender, const std::exception& error);
    // The five lines copied to the clipboard.
    QString informacoesTecnicas() const;

    // Lists the recorded accounting inconsistencies (modally, when there are any). The
    // window lives above this layer, so the module hands it in.
    std::function<void()> ShowInconsistencies;

    QString sMensagemTecnica;
    QLabel* Image1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    QPushButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Records, lists and clears the inconsistencies; false when the database refused.
    bool listInconsistencies();
    void showMessage(const QString& technical, const QString& text);
};

extern TF_Erro* F_Erro;

#pragma once

#include <QDialog>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QObject;

// The worker's operator message: big red text, always on top, with an error sound.
class TF_MensagemPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TF_MensagemPadrao(QWidget* parent = nullptr);
    ~TF_MensagemPadrao() override;

    enum class Sound { None, File, Beep };

    // The window's own caption: the window manager gets no title bar to put buttons on.
    QLabel* caption;
    QFrame* pnlMsg;
    QLabel* lblMsg;
    QPushButton* btnOk;
    QPushButton* btnSim;
    QPushButton* btnNao;
    bool DisparaSomErro = false;

    void FormShow();
    void TocarSomErro();
    // What the last TocarSomErro did.
    Sound somTocado() const { return played_; }
    // False while the sound file is still being read; a process that ends
    // before then crashes in the sound library's loader thread.
    bool somCarregado() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<QObject> player_;
    Sound played_ = Sound::None;
};

// The error sound file: an installation setting, by default Erro.wav in the module's
// configuration folder.
QString arquivoSomErro();

// Shows the message modally on the GUI thread and returns when the operator closes it.
void ExibirMensagemPadrao(const QString& texto, int tamanhoFonte, bool disparaSomErro);

/*
 * Shows the operator a message in a frameless window that stays on top, with an optional error
 * sound. ExibirMensagemPadrao prepares the window with text, font size, sound flag and a single Ok
 * button, then runs it modally. Showing the window centres it and triggers FormShow, which starts
 * the sound, so the flag must be set before the window is run. The sound comes from a configured
 * file when that exists and the build has multimedia, and is a plain beep otherwise. Each button
 * closes the window with its own result code.
 */
#include "generation/mensagempadrao.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#ifdef PRELABEL_WITH_MULTIMEDIA
#include <QSoundEffect>
#endif

#include "host/installationsettings.h"
#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/guard.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"

namespace {

// Size and height are the same for each button, so only the left edge tells them apart.
QPushButton* makeButton(QWidget* parent, const QString& caption, int left, const char* style) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(left, 256, 137, 28);
    button->setStyleSheet(QString::fromLatin1(style));
    return button;
}

}  // namespace

QString arquivoSomErro() {
    return installation::setting("PRELABEL_ERROR_SOUND", QStringLiteral("sound/error_file"),
                                 installation::configFolder() + QStringLiteral("/Erro.wav"));
}

TF_MensagemPadrao::TF_MensagemPadrao(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("F_MensagemPadrao"));
    setWindowTitle(QStringLiteral("Mensagem"));
    // A dialog border and caption of its own, without buttons: window managers put
    // minimise, maximise and close on any title bar they draw.
    constexpr int kBorder = 2;
    constexpr int kCaption = 20;
    // The total is 714 by 319: the 710 by 295 panel, 2 pixels of border on each side and 20 for
    // the caption. It must be set before the border frame takes its geometry from rect().
    setFixedSize(710 + 2 * kBorder, 295 + kCaption + 2 * kBorder);
    auto* border = new QFrame(this);
    border->setGeometry(rect());
    border->setFrameStyle(QFrame::Panel | QFrame::Raised);
    border->setLineWidth(kBorder);
    caption = new QLabel(windowTitle(), this);
    caption->setObjectName(QStringLiteral("caption"));
    caption->setGeometry(kBorder, kBorder, 710, kCaption);
    caption->setIndent(6);
    caption->setStyleSheet(QStringLiteral("background: #0a246a; color: white; font-weight: bold;"));

    pnlMsg = new QFrame(this);
    pnlMsg->setObjectName(QStringLiteral("pnlMsg"));
    pnlMsg->setGeometry(kBorder, kBorder + kCaption, 710, 295);
    pnlMsg->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlMsg->setLineWidth(3);

    lblMsg = new QLabel(pnlMsg);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setGeometry(12, 12, 682, 242);
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    lblMsg->setStyleSheet(QStringLiteral("color: red; background: transparent;"));
    QFont font(QStringLiteral("Verdana"));
    font.setBold(true);
    font.setPixelSize(19);
    lblMsg->setFont(font);

    // Buttons are 137 wide, so Sim covers 144 to 281, Ok 287 to 424 and Não 430 to 567. The
    // 6-pixel gaps let all three stand together, and Ok alone still sits in the middle of the
    // panel.
    btnOk = makeButton(pnlMsg, QStringLiteral("Ok"), 287, "font-weight: bold;");
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnSim = makeButton(pnlMsg, QStringLiteral("&Sim"), 144, "font-weight: bold; color: black;");
    btnSim->setObjectName(QStringLiteral("btnSim"));
    btnNao = makeButton(pnlMsg, QStringLiteral("&Não"), 430, "font-weight: bold; color: black;");
    btnNao->setObjectName(QStringLiteral("btnNao"));

    using platform::ui::connectGuarded;
    connectGuarded(btnOk, &QPushButton::clicked, this, [this](bool) { done(platform::ui::mrOk); });
    connectGuarded(btnSim, &QPushButton::clicked, this, [this](bool) { done(platform::ui::mrYes); });
    connectGuarded(btnNao, &QPushButton::clicked, this, [this](bool) { done(platform::ui::mrNo); });
}

TF_MensagemPadrao::~TF_MensagemPadrao() = default;

void TF_MensagemPadrao::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Uses the available area, which leaves out taskbars. On an area of 1920 by 1040 the centre is
    // (959, 519); less the window's own (356, 159), the top left corner lands at (603, 360).
    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    platform::ui::guarded(this, [this] { FormShow(); });
}

void TF_MensagemPadrao::FormShow() {
    if (DisparaSomErro) TocarSomErro();
    // Painted before the sound plays out.
    platform::ui::processMessages();
}

void TF_MensagemPadrao::TocarSomErro() {
    try {
        const QString file = arquivoSomErro();
        if (QFileInfo::exists(file)) {
#ifdef PRELABEL_WITH_MULTIMEDIA
            auto effect = std::make_unique<QSoundEffect>();
            effect->setSource(QUrl::fromLocalFile(file));
            effect->play();
            // play returns at once, so the effect has to be kept in the member: destroyed at the
            // end of this block, it would stop sounding.
            player_ = std::move(effect);
            played_ = Sound::File;
            return;
#endif
        }
        // Reached when the file does not exist or the build has no multimedia support.
        QApplication::beep();
        played_ = Sound::Beep;
    } catch (...) {
        // A sound that fails must never keep the message from the operator.
    }
}

bool TF_MensagemPadrao::somCarregado() const {
#ifdef PRELABEL_WITH_MULTIMEDIA
    // A load that ended in an error also counts as finished, so a caller waiting on this does not
    // wait for a sound that will not come. With a beep there is no effect to ask, and the answer
    // is true.
    if (auto* effect = dynamic_cast<QSoundEffect*>(player_.get()))
        return effect->status() == QSoundEffect::Ready || effect->status() == QSoundEffect::Error;
#endif
    return true;
}

void ExibirMensagemPadrao(const QString& texto, int tamanhoFonte, bool disparaSomErro) {
    auto* window = new TF_MensagemPadrao;
    QFont font = window->lblMsg->font();
    // Starts from the bold font set in the constructor and changes only its size; the point size
    // replaces the 19 pixels given there.
    font.setPointSize(tamanhoFonte);
    window->lblMsg->setFont(font);
    const QString text = platform::trimBlanks(texto);
    window->lblMsg->setText(text);
    window->DisparaSomErro = disparaSomErro;
    window->btnSim->hide();
    window->btnNao->hide();
    window->btnOk->show();
    try {
        platform::ui::execModal(*window, text);
    } catch (...) {
        // The window has no parent to delete it, so it is released on this path as well as on the
        // normal one. deleteLater waits for the event loop, so events still pending for the window
        // do not meet a deleted object.
        window->deleteLater();
        throw;
    }
    window->deleteLater();
}

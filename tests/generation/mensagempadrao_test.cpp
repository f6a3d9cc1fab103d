/*
 * Checks the message window in two ways: with a modal answerer that reads the window and answers
 * in the operator's place, and with the window itself, shown directly or driven by a timer. The
 * sound choice is read back through somTocado() and depends on DisparaSomErro and on whether the
 * file named in PRELABEL_ERROR_SOUND exists. The answerer and the environment variable belong to
 * the whole process, so a test that sets one takes it away again before its checks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "generation/mensagempadrao.h"
#include "platform/ui/modal.h"

namespace {

// The defaults are the opposite of what the test expects, so an answerer that is not called makes
// the checks fail.
struct Shown {
    QString text;
    int pointSize = 0;
    bool okVisible = false, simVisible = true, naoVisible = true, dispara = false;
};

TEST(MensagemPadrao, ShowsTheTrimmedTextWithOnlyOk) {
    Shown shown;
    platform::ui::setModalAnswerer([&shown](const platform::ui::ModalRequest& r) -> std::optional<int> {
        auto* w = qobject_cast<TF_MensagemPadrao*>(r.window);
        shown.text = w->lblMsg->text();
        shown.pointSize = w->lblMsg->font().pointSize();
        shown.okVisible = !w->btnOk->isHidden();
        shown.simVisible = !w->btnSim->isHidden();
        shown.naoVisible = !w->btnNao->isHidden();
        shown.dispara = w->DisparaSomErro;
        return 1;
    });
    ExibirMensagemPadrao(QStringLiteral("\r\n  Informe o Lote!\t \r\n"), 35, true);
    platform::ui::setModalAnswerer(nullptr);
    EXPECT_EQ(shown.text, QStringLiteral("Informe o Lote!"));
    EXPECT_EQ(shown.pointSize, 35);
    EXPECT_TRUE(shown.okVisible);
    EXPECT_FALSE(shown.simVisible);
    EXPECT_FALSE(shown.naoVisible);
    EXPECT_TRUE(shown.dispara);
}

TEST(MensagemPadrao, TheRealWindowBeepsWithoutTheSoundFileAndEnterClosesIt) {
    QTemporaryDir dir;
    // The file is named but not created, which is what makes the window beep.
    qputenv("PRELABEL_ERROR_SOUND", dir.filePath(QStringLiteral("Erro.wav")).toUtf8());
    TF_MensagemPadrao::Sound played = TF_MensagemPadrao::Sound::None;
    QRect label;
    bool wraps = false;
    bool frameless = false;  // no title bar of the window manager, so no buttons on it
    QString caption;
    QSize client;
    // Set up before the window is shown, because ExibirMensagemPadrao does not return until the
    // window closes; the timer then fires inside its event loop.
    QTimer::singleShot(100, [&] {
        auto* w = qobject_cast<TF_MensagemPadrao*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        played = w->somTocado();
        label = w->lblMsg->geometry();
        frameless = w->windowFlags().testFlag(Qt::FramelessWindowHint);
        caption = w->caption->isVisible() ? w->caption->text() : QString();
        client = w->pnlMsg->size();
        wraps = w->lblMsg->wordWrap();
        QTest::keyClick(w, Qt::Key_Return);
    });
    const QString longText = QString(QStringLiteral("Quantidade superior à quantidade máxima permitida ")).repeated(6);
    ExibirMensagemPadrao(longText, 20, true);
    qunsetenv("PRELABEL_ERROR_SOUND");
    EXPECT_EQ(played, TF_MensagemPadrao::Sound::Beep);
    EXPECT_TRUE(wraps);
    EXPECT_EQ(label, QRect(12, 12, 682, 242));
    EXPECT_TRUE(frameless);
    EXPECT_EQ(caption, QStringLiteral("Mensagem"));
    EXPECT_EQ(client, QSize(710, 295));
}

// A tenth of a second of silence, 8 kHz mono 16-bit PCM.
QByteArray silentWav() {
    const quint32 samples = 800, dataSize = samples * 2;
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    // WAV numbers are little-endian, while QDataStream writes big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // Besides the samples, 36 bytes follow this field: 4 for WAVE, 24 for the format chunk and 8
    // for the data header, so 36 + 1600 = 1636.
    out << quint32(36 + dataSize);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataSize;
    wav.append(QByteArray(dataSize, '\0'));
    return wav;
}

TEST(MensagemPadrao, PlaysTheConfiguredSoundFileWhenItExists) {
    QTemporaryDir dir;
    QFile wav(dir.filePath(QStringLiteral("Erro.wav")));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.write(silentWav());
    wav.close();
    qputenv("PRELABEL_ERROR_SOUND", wav.fileName().toUtf8());
    TF_MensagemPadrao window;
    window.DisparaSomErro = true;
    window.FormShow();
    qunsetenv("PRELABEL_ERROR_SOUND");
    EXPECT_EQ(window.somTocado(), TF_MensagemPadrao::Sound::File);
    // The sound loads in the background, so the event loop runs for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(window.somCarregado(), 10000);
}

TEST(MensagemPadrao, NoSoundUnlessAskedFor) {
    TF_MensagemPadrao window;
    window.DisparaSomErro = false;
    window.FormShow();
    EXPECT_EQ(window.somTocado(), TF_MensagemPadrao::Sound::None);
}

}  // namespace

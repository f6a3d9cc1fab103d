#include "host/errordialog.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "host/errorartwork.h"
#include "host/sharedroutines.h"
#include "platform/core/exceptions.h"
#include "platform/db/query.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"

TF_Erro* F_Erro = nullptr;

namespace {

const QString kAccountingMark = QStringLiteral("CTB_ONLINE");
const QString kRecordInconsistencies =
    QStringLiteral("BEGIN") + QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
    QStringLiteral("END;");
const QString kResetInconsistencies =
    QStringLiteral("BEGIN") + QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
    QStringLiteral("  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;");

void runBlock(const QString& block) {
    platform::db::Query q(kDataBase);
    q.setSQLText(block);
    q.ExecSQL();
}

}  // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(479, 208);
    setStyleSheet(QStringLiteral("TF_Erro { background: white; }"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(errorBackground(QSize(479, 209)));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(errorIcon(QSize(48, 49)));
    Image2->setAlignment(Qt::AlignCenter);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::NoFrame);
    Memo1->setStyleSheet(QStringLiteral("color: navy; font-family: 'MS Sans Serif'; font-size: 11px;"));
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    Memo1->setTabChangesFocus(true);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    SpeedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setFlat(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
    Fechar1->setShortcutContext(Qt::WidgetShortcut);
    // The toolkit would name the key in English beside the caption.
    Fechar1->setShortcutVisibleInContextMenu(false);
    Memo1->addAction(Fechar1);
    // Enter in the message area closes the dialog also while its window is not the active one.
    Memo1->installEventFilter(this);

    using platform::ui::connectGuarded;
    connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this](bool) { SpeedButton1Click(); });
    connectGuarded(Fechar1, &QAction::triggered, this, [this](bool) { SpeedButton1Click(); });
    connectGuarded(Copiarinformaestcnicas1, &QAction::triggered, this,
                   [this](bool) { Copiarinformaestcnicas1Click(); });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
}

void TF_Erro::Translate(QObject*, const std::exception& error) {
    if (dynamic_cast<const platform::SilentAbort*>(&error)) return;
    const QString raw = platform::messageOf(error);
    // An error raised while the dialog is open takes its place there, without a dialog of
    // its own on top and without the database that may be what failed.
    if (isVisible()) {
        sMensagemTecnica = raw;
        Memo1->setPlainText(raw);
        return;
    }
    // When recording or listing the inconsistencies fails, the database may be what
    // failed: the raw message, untranslated.
    if (raw.contains(kAccountingMark)) {
        if (!listInconsistencies()) showMessage(raw, raw);
        return;
    }
    QString text;
    try {
        platform::db::Query q(kDataBase);
        q.setSQLText(QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual"));
        q.ParamByName(QStringLiteral("1")).setAsString(raw);
        q.Open();
        text = q.FieldByName(QStringLiteral("mensagem")).AsString();
    } catch (const std::exception&) {
        // Without the database (a lost session) the operator still sees what happened.
        text = raw;
    }
    showMessage(raw, text);
}

bool TF_Erro::listInconsistencies() {
    try {
        runBlock(kRecordInconsistencies);
    } catch (const std::exception&) {
        return false;
    }
    bool listed = true;
    try {
        if (ShowInconsistencies) ShowInconsistencies();
    } catch (const std::exception&) {
        listed = false;
    }
    try {
        runBlock(kResetInconsistencies);
    } catch (const std::exception&) {
        return false;
    }
    return listed;
}

void TF_Erro::showMessage(const QString& technical, const QString& text) {
    sMensagemTecnica = technical;
    Memo1->setPlainText(text);
    Memo1->setFocus();
    platform::ui::execModal(*this, text);
}

QString TF_Erro::informacoesTecnicas() const {
    QString memo = Memo1->toPlainText();
    memo.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("****** Mensagem Exibida ******") + crlf + memo + crlf + crlf +
           QStringLiteral("****** Mensagem Técnica ******") + crlf + sMensagemTecnica + crlf;
}

bool TF_Erro::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Fechar1->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Erro::SpeedButton1Click() { done(QDialog::Accepted); }

void TF_Erro::Copiarinformaestcnicas1Click() {
    QGuiApplication::clipboard()->setText(informacoesTecnicas());
}

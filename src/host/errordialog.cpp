#include "host/errordialog.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "host/sharedroutines.h"
#include "platform/core/exceptions.h"
#include "platform/db/query.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"

TF_Erro* F_Erro = nullptr;

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(479, 208);
    setStyleSheet(QStringLiteral("TF_Erro { background: white; }"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::NoFrame);
    Memo1->setStyleSheet(QStringLiteral("color: navy; font-family: 'MS Sans Serif'; font-size: 11px;"));
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setFlat(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));

    PopupMenu1 = new QMenu(this);
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
    Memo1->addAction(Fechar1);
    Fechar1->setShortcutContext(Qt::WidgetShortcut);

    using platform::ui::connectGuarded;
    connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this](bool) { SpeedButton1Click(); });
    connectGuarded(Fechar1, &QAction::triggered, this, [this](bool) { SpeedButton1Click(); });
    connectGuarded(Copiarinformaestcnicas1, &QAction::triggered, this,
                   [this](bool) { Copiarinformaestcnicas1Click(); });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
}

void TF_Erro::Translate(QObject*, const std::exception& error) {
    const QString raw = platform::messageOf(error);
    sMensagemTecnica = raw;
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

void TF_Erro::SpeedButton1Click() { done(QDialog::Accepted); }

void TF_Erro::Copiarinformaestcnicas1Click() {
    QGuiApplication::clipboard()->setText(informacoesTecnicas());
}

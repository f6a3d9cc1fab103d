/*
 * Follows a print order from its start to the message that closes it. start opens a PrintRun and
 * shows a progress line, handedOver tells the run that no more labels will be added, and finished
 * runs once the outcomes are in: it settles the journal, asks the printer and informs the
 * operator. waitForLabels holds the caller until that point, with a dialog that can cancel. Orders
 * list themselves while they exist, so waitForPrintOrders can wait for those of all windows.
 */
#include "prelabel/printorder.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "platform/core/text.h"
#include "platform/ui/guard.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"
#include "platform/ui/operatortext.h"
#include "prelabel/labeljournal.h"
#include "prelabel/printerstatus.h"

namespace preetiqueta {

namespace {

using platform::ui::MessageDlg;
using platform::ui::MsgDlgBtn;
using platform::ui::MsgDlgType;
using platform::ui::operatorText;

// A static inside the function is built on first use, so the list exists whenever the first order
// is constructed. The constructor adds an order and the destructor removes it.
std::vector<PrintOrder*>& liveOrders() {
    static std::vector<PrintOrder*> orders;
    return orders;
}

QString waitingText(int labels) {
    return operatorText("Aguardando %1 etiquetas…", "Esperando %1 etiquetas…", "Waiting for %1 labels…").arg(labels);
}

// The dialog of the wait: its text follows the labels still going out, and it closes by
// itself once none is left.
class WaitDialog : public QDialog {
public:
    WaitDialog(QWidget* parent, const PrintRun& run) : QDialog(parent), run_(run) {
        setWindowTitle(operatorText("Impressão", "Impresión", "Printing"));
        auto* layout = new QVBoxLayout(this);
        text_ = new QLabel(waitingText(run.waiting()), this);
        layout->addWidget(text_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Cancel)->setText(operatorText("Cancelar", "Cancelar", "Cancel"));
        layout->addWidget(buttons);
        platform::ui::connectGuarded(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
        timer_.setInterval(100);
        platform::ui::connectGuarded(&timer_, &QTimer::timeout, this, [this](auto&&...) { follow(); });
        timer_.start();
    }

private:
    void follow() {
        // Accepting is what tells waitForLabels that the run ended by itself; Cancel, Esc or
        // closing the dialog gives another result and cancels the run.
        if (run_.isFinished()) {
            accept();
            return;
        }
        text_->setText(waitingText(run_.waiting()));
    }

    // Held by reference: whoever opens the dialog must keep the run alive until it closes.
    const PrintRun& run_;
    QLabel* text_;
    QTimer timer_;
};

}  // namespace

PrintOrder::PrintOrder(QWidget* window) : window_(window), progress_(new QLabel(window)) {
    progress_->setObjectName(QStringLiteral("lblProgressoImpressao"));
    progress_->setContentsMargins(6, 2, 6, 2);
    progress_->hide();
    // Without a box layout the label stays a plain child of the window, and nothing positions it.
    if (auto* box = qobject_cast<QBoxLayout*>(window->layout())) box->addWidget(progress_);
    liveOrders().push_back(this);
}

PrintOrder::~PrintOrder() { std::erase(liveOrders(), this); }

void waitForPrintOrders() {
    // A copy: a window may go away while the GUI runs during the wait.
    const std::vector<PrintOrder*> orders = liveOrders();
    for (PrintOrder* order : orders) {
        // The pointer from the copy may belong to an order already destroyed, so it is looked up
        // in the live list by address before being used.
        if (std::find(liveOrders().begin(), liveOrders().end(), order) != liveOrders().end()) order->waitForLabels();
    }
}

PrintRun& PrintOrder::start(const QString& porta) {
    porta_ = porta;
    busy_.emplace();
    // Clears the count left by the previous order before the line shows again.
    progress_->setText(QString());
    progress_->show();
    PrintRun::Handlers handlers;
    handlers.progress = [this](int done, int total) {
        progress_->setText(operatorText("Imprimindo %1 de %2", "Imprimiendo %1 de %2", "Printing %1 of %2").arg(done).arg(total));
    };
    handlers.finished = [this](const PrintRun::Summary& summary) { finished(summary); };
    run_ = PrintRun::start(window_, std::move(handlers));
    return *run_;
}

void PrintOrder::handedOver(bool tellIfEmpty) {
    // Set before the run is told, because that call can let the run end, and finished reads this
    // flag.
    tellIfEmpty_ = tellIfEmpty;
    if (run_) run_->handedOver();
}

void PrintOrder::finished(const PrintRun::Summary& summary) {
    // Every label of the order has its outcome: the journal says so before the operator
    // reads it. A journal that cannot be written is told on its own; the labels' outcomes
    // stand.
    labeljournal::flushOutcomes();
    const QString journalFailure = labeljournal::takeFailure();
    // A printer that paused during the order holds labels it took and has not printed;
    // the order is busy until it has been asked.
    const QString pausa = summary.sent > 0 ? avisoPausaDuranteImpressao(porta_) : QString();
    // Released before the message opens, so the window is not kept busy while the operator reads
    // it.
    busy_.reset();
    progress_->hide();
    // An order with no labels ends silently unless the caller asked to be told or the journal
    // failed.
    if (summary.total == 0 && !tellIfEmpty_ && journalFailure.isEmpty()) return;
    PrintRun::Summary told = summary;
    if (!journalFailure.isEmpty())
        told.notices << operatorText("Não foi possível registrar o resultado das etiquetas: ",
                                     "No fue posible registrar el resultado de las etiquetas: ",
                                     "The labels' outcome could not be recorded: ") +
                            journalFailure;
    if (!pausa.isEmpty()) told.notices << pausa;
    // Missing labels outrank the notices: 4 of 5 sent is an error even if the printer also paused,
    // 5 of 5 with a paused printer is a warning, and 5 of 5 with nothing to add is a plain
    // message.
    const bool failed = summary.sent < summary.total;
    const MsgDlgType type = failed                                            ? MsgDlgType::mtError
                            : pausa.isEmpty() && journalFailure.isEmpty() ? MsgDlgType::mtCustom
                                                                          : MsgDlgType::mtWarning;
    MessageDlg(printOrderMessage(told), type, {MsgDlgBtn::mbOK});
}

void PrintOrder::waitForLabels() {
    if (!run_) return;
    // Own share of the run: events are processed during the wait, and run_ could be replaced
    // meanwhile.
    const std::shared_ptr<PrintRun> run = run_;
    // Cancelling does not leave the loop. The wait goes on until the run reports itself finished,
    // so callers can rely on the outcomes being in.
    while (!run->isFinished()) {
        WaitDialog dialog(window_, *run);
        if (platform::ui::execModal(dialog, waitingText(run->waiting())) != QDialog::Accepted) run->cancel();
        // An answered dialog returns at once: let the outcomes arrive meanwhile.
        if (!run->isFinished()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(5);
        }
    }
}

// Composes the closing text, one part per line. With 3 of 5 sent, no failure text and a cancelled
// run, it gives the count followed by the cancelled line; a failure text would take that line's
// place. An empty order has 0 of 0 sent and so reads as finished.
QString printOrderMessage(const PrintRun::Summary& summary) {
    QStringList parts;
    if (summary.sent == summary.total) {
        parts << QStringLiteral("Impressão finalizada");
    } else {
        parts << operatorText("Impressas %1 de %2 etiquetas.", "Impresas %1 de %2 etiquetas.", "Printed %1 of %2 labels.")
                     .arg(summary.sent)
                     .arg(summary.total);
        if (!summary.failure.isEmpty())
            parts << summary.failure;
        else
            parts << (summary.cancelled ? operatorText("Impressão cancelada.", "Impresión cancelada.", "Printing cancelled.")
                                        : QStringLiteral("Falha no envio"));
    }
    parts << summary.notices;
    return parts.join(platform::CR);
}

}  // namespace preetiqueta

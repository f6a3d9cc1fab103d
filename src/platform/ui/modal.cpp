#include "platform/ui/modal.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>

namespace platform::ui {

namespace {
ModalAnswerer& answererSlot() {
    static ModalAnswerer answerer;
    return answerer;
}

// The event loop of one modal run: it ends when its dialog leaves the screen (accepted,
// rejected, closed or hidden) or is destroyed.
class ModalRun : public QObject {
public:
    explicit ModalRun(QDialog& dialog) : dialog_(dialog) {
        dialog.installEventFilter(this);
        connect(&dialog, &QObject::destroyed, &loop_, &QEventLoop::quit);
    }

    void exec() { loop_.exec(QEventLoop::DialogExec); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Hide && !dialog_.isVisible()) loop_.quit();
        return false;
    }

private:
    QDialog& dialog_;
    QEventLoop loop_;
};
}  // namespace

void setModalAnswerer(ModalAnswerer answerer) { answererSlot() = std::move(answerer); }

std::optional<int> answerFor(const ModalRequest& request) {
    const ModalAnswerer& answerer = answererSlot();
    return answerer ? answerer(request) : std::nullopt;
}

int execModal(QDialog& dialog, const QString& text) {
    if (auto result = answerFor({&dialog, dialog.windowTitle(), text})) {
        dialog.setResult(*result);
        return *result;
    }
    // Not QDialog::exec: a window whose show handler lets events through can be closed
    // before exec's loop starts, and that loop would then wait forever on a hidden window.
    // This loop runs only while the dialog is still on screen once shown.
    QPointer<QDialog> alive(&dialog);
    const bool wasModal = dialog.testAttribute(Qt::WA_ShowModal);
    dialog.setAttribute(Qt::WA_ShowModal, true);
    dialog.setResult(0);
    {
        ModalRun run(dialog);
        dialog.show();
        if (alive && dialog.isVisible()) run.exec();
    }
    if (!alive) return QDialog::Rejected;
    dialog.setAttribute(Qt::WA_ShowModal, wasModal);
    return dialog.result();
}

}  // namespace platform::ui

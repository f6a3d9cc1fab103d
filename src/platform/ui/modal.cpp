#include "platform/ui/modal.h"

#include <QDialog>

namespace platform::ui {

namespace {
ModalAnswerer& answererSlot() {
    static ModalAnswerer answerer;
    return answerer;
}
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
    return dialog.exec();
}

}  // namespace platform::ui

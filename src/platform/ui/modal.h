#pragma once

#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace platform::ui {

// Every modal interaction of the module goes through here, so a test can answer it.
struct ModalRequest {
    QWidget* window = nullptr;  // the dialog about to be shown
    QString title;
    QString text;  // message boxes: the message
};

// Returns the modal result to use instead of showing the window, or nothing to show it.
using ModalAnswerer = std::function<std::optional<int>(const ModalRequest&)>;
void setModalAnswerer(ModalAnswerer answerer);

// The answerer's result for a request, if a test installed one that answers it.
std::optional<int> answerFor(const ModalRequest& request);

// Shows the dialog modally (or lets the answerer answer) and returns the modal result.
int execModal(QDialog& dialog, const QString& text = {});

}  // namespace platform::ui

#include "framework/form.h"

#include "platform/ui/guard.h"

TForm::TForm(QWidget* owner) : QDialog(owner) {}

// A window freed by its owner gets the base's FormDestroy only: a derived window's part
// is gone by then. FreeForm runs the derived one.
TForm::~TForm() { destroying(); }

void TForm::destroying() {
    if (destroyed_) return;
    destroyed_ = true;
    platform::ui::guarded(this, [this] { FormDestroy(); });
}

void TForm::setVisible(bool visible) {
    const bool was = isVisible();
    QDialog::setVisible(visible);
    // Shown first, so the window is painted while FormShow's queries run.
    if (visible && !was) platform::ui::guarded(this, [this] { FormShow(); });
    if (!visible && was) platform::ui::guarded(this, [this] { FormClose(); });
}

void FreeForm(TForm* form) {
    if (!form) return;
    form->destroying();
    delete form;
}

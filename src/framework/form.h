#pragma once

#include <QDialog>
#include <memory>

// A window whose behaviour hangs on handlers named as in the window descriptions:
// FormCreate once it is built, FormShow each time it is shown, FormClose each time it
// closes, FormDestroy before it is freed. A derived window replaces a handler by
// overriding it and calls the base's where it wants its behaviour. Errors of a handler
// go to the application's handler, except FormCreate's, which reach the creator.
class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget* owner = nullptr);
    ~TForm() override;

    virtual void FormCreate() {}
    virtual void FormShow() {}
    virtual void FormClose() {}
    virtual void FormDestroy() {}

    void setVisible(bool visible) override;

protected:
    // Runs FormDestroy once; a base window's destructor calls it for its own part.
    void destroying();

private:
    friend void FreeForm(TForm* form);

    bool destroyed_ = false;
};

// Builds a window and runs its FormCreate (a failure frees it and is raised).
template <typename Form, typename... Args>
Form* CreateForm(Args&&... args) {
    auto form = std::make_unique<Form>(std::forward<Args>(args)...);
    form->FormCreate();
    return form.release();
}

// Runs the window's FormDestroy, then frees it.
void FreeForm(TForm* form);

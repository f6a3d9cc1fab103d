#pragma once

#include <QDialog>

// The pre-label main window.
class TF_PreEtiqueta : public QDialog {
    Q_OBJECT
public:
    explicit TF_PreEtiqueta(QWidget* parent = nullptr);
};

extern TF_PreEtiqueta* F_PreEtiqueta;

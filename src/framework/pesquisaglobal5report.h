#pragma once

#include <QDialog>

class TF_PesquisaGlobal5Report : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

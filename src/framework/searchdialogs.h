#pragma once

#include <QDialog>

// The lookup dialogs, created once at library start and kept hidden between uses.
class TF_PesquisaGlobal : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
};

class TF_PesquisaGlobal2 : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
};

class TF_PesquisaGlobal5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
};

class TF_PesquisaGlobal5Report : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

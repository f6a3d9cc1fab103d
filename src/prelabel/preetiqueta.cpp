#include "prelabel/preetiqueta.h"

TF_PreEtiqueta* F_PreEtiqueta = nullptr;

TF_PreEtiqueta::TF_PreEtiqueta(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_PreEtiqueta"));
    setWindowTitle(QStringLiteral("Pré Etiqueta"));
    resize(670, 480);
}

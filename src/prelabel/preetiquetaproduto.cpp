#include "prelabel/preetiquetaproduto.h"

TF_PreEtiquetaProduto* F_PreEtiquetaProduto = nullptr;

namespace {

// The line every statement of the window works on; 0 until the main window sets it.
double idLinhaProducaoAtual = 0;

}  // namespace

TF_PreEtiquetaProduto::TF_PreEtiquetaProduto(QWidget* owner) : TF_EntryGrid5(owner) {
    setObjectName(QStringLiteral("F_PreEtiquetaProduto"));
    setWindowTitle(QStringLiteral("Pré Etiqueta Produto"));
}

void TF_PreEtiquetaProduto::setLinhaProducao(double idLinhaProducao) { idLinhaProducaoAtual = idLinhaProducao; }

#pragma once

#include <QString>

// The line the by-product window works on, and that line's settings as the main
// window's current line gives them (0 when there is no line).
namespace preetiquetaproduto {

void setLinha(double idLinhaProducao);
double linha();

// Piece mode: labels per piece row instead of a count per product.
bool modoPecas();
// Order mode: pre-labels tied to the production order chosen.
bool modoOrdem();
// Each pre-label also gets an alphanumeric id.
bool usaIdAlfanumerico();
double layoutProduto();

}  // namespace preetiquetaproduto

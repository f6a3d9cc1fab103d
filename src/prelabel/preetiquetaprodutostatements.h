#pragma once

#include <QStringList>

// The statement texts of the pre-label by product window, as the plant's database
// expects them (Oracle dialect).
namespace preetiquetaproduto {

// The products of the line's programme of a day, with the suggested number of boxes.
QStringList programaProdutos();
// The piece rows of a product and day, and the statements that write them back.
QStringList quantidadePecas();
QStringList inserirQuantidadePecas();
QStringList alterarQuantidadePecas();
QStringList excluirQuantidadePecas();
// Copies a product's piece rows of its latest earlier day to the day, with no labels.
QStringList copiarQuantidadePecas();
// Resets the label counts of a product's other days.
QStringList zerarEtiquetasOutrosDias();
// The line's open production orders of a day.
QStringList ordensProducao();
QStringList idAlfanumerico();
// A pre-label whose label did not go out.
QStringList excluirPreEtiqueta();
QStringList inserirPreEtiqueta();

}  // namespace preetiquetaproduto

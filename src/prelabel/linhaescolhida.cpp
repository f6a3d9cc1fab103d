/*
 * Remembers the id of the chosen production line in one file-level variable and reads that line's
 * settings from the current row of the main window's Q_Empresa.
 */
#include "prelabel/linhaescolhida.h"

#include "prelabel/preetiqueta.h"

namespace preetiquetaproduto {

namespace {

double idLinhaProducao = 0;

double configuracao(const QString& campo) {
    platform::db::Query& linhas = F_PreEtiqueta->Q_Empresa;
    // A closed or empty line query gives 0, so the three modes read as off.
    if (!linhas.Active() || linhas.IsEmpty()) return 0;
    return linhas.FieldByName(campo).AsFloat();
}

}  // namespace

void setLinha(double id) { idLinhaProducao = id; }
double linha() { return idLinhaProducao; }

bool modoPecas() { return configuracao(QStringLiteral("PRE_ETIQUETA_QTD_PRODUTOS")) == 1; }
bool modoOrdem() { return configuracao(QStringLiteral("PRE_ETIQUETA_ID_TABELA_PCP")) == 1; }
bool usaIdAlfanumerico() { return configuracao(QStringLiteral("PRE_ETIQUETA_IDALFANUMERICO")) == 1; }
double layoutProduto() { return configuracao(QStringLiteral("ID_LAYOUT_PRE_ETQ_PRODUTO")); }

}  // namespace preetiquetaproduto

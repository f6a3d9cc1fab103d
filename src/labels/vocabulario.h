#pragma once

#include "labels/etiqueta.h"
#include "labels/parametrosetiqueta.h"

namespace platform::db {
class Query;
}

// The parameter names a label request supplies to a layout's data statement.

// Current layouts: one record per recognised name that the stored statement holds, in
// table order, then the internal-label names, then the request's additional parameters.
void fillLayoutParameters(TParametrosEtiquetaList& lista, platform::db::Query& sqlArmazenado,
                               const TEtiqueta& etiqueta, int quantidadeEtiquetasInternas);

// Older layouts: types and values the statement's own parameters.
void prepararParametrosLayoutAntigo(platform::db::Query& sql, const TEtiqueta& etiqueta);

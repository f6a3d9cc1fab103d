#pragma once

#include <QStringList>

#include "labels/etiqueta.h"

namespace platform::db {
class Query;
}

// What the two pre-label print windows share: the state of the line's layout and the
// frame of a request that only prints.
namespace preetiqueta {

// The layout's state, as both windows read it.
QStringList layoutStatement();

// Opens the layout's state into Q_Layout; an inactive or missing layout gets the
// operator's warning and false.
bool layoutAtivo(platform::db::Query& Q_Layout, double idLayout);
// The same in two steps, for a window that must make ready before the warning: opens
// the layout's state, true when it is active...
bool abrirLayout(platform::db::Query& Q_Layout, double idLayout);
// ...and warns of the inactive or missing layout opened.
void avisarLayoutInativo(platform::db::Query& Q_Layout);

// A request that prints one label with Q_Layout's layout on the main window's port, for
// the current company, and stores nothing.
TEtiqueta pedidoImpressao(platform::db::Query& Q_Layout);

}  // namespace preetiqueta

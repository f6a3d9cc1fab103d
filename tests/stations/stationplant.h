#pragma once

// What the stations of the multi-station runs share: the plant database they open, the
// shelves their boxes go on, and the label each weighing asks for.

#include <QByteArray>
#include <QString>
#include <memory>

#include "labels/etiqueta.h"
#include "platform/db/connection.h"

namespace stations {

// The demo plant at a file path or a postgresql:// address, logged in as the demo
// operator; made on first use.
std::shared_ptr<platform::db::Connection> openPlant(const QString& address);

// Empty shelves for the picanha boxes, each of its own number and with that many slot
// positions.
void addShelves(platform::db::Connection& plant, int shelves, int positions);

// One weighing of picanha on the conveyor line: a new box number from the sequence, its
// box record with the automatic production entry, a shelf slot, and the demo box label
// to the TCP printer at `port` on 127.0.0.1.
TEtiqueta boxLabel(const QString& station, quint16 port);

// The box number a printed box label carries in its barcode, or an empty text.
QString printedBoxNumber(const QByteArray& zpl);

}  // namespace stations

#pragma once

#include <QString>

// Sends printer commands, as UTF-8 followed by CR LF, to a port name: "GENERIC" (any
// case) to the first installed printer whose name contains it, "TSPRN" to the
// print-text channel of the selected printer, any other name as a device, network
// printer or file. Raises platform::Exception with the operator's message on failure.
void EnviaDadosImpressora(const QString& AData, const QString& APorta);

// Makes the first installed printer whose name contains ANome (ignoring case) the
// selected printer, then sends AData unchanged as a raw document to the selected
// printer. True when the whole document was handed over to the print server.
bool EnviaDadosSpooler(const QString& ANome, const QString& AData);

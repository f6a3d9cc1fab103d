#pragma once

#include <QString>
#include <optional>

#include "platform/print/hoststatus.h"

namespace preetiqueta {

// Why a network printer that answered its status cannot print now, in the operator's
// words; empty when it can (or did not say).
QString impedimentoImpressora(const platform::print::HostStatus& status);

// Before a print order: asks a network printer's status briefly. When it says it cannot
// print (paper out, head open, paused) the operator gets one message and false: nothing
// is stored or sent. Other ports and printers that do not answer go on.
bool impressoraPronta(const QString& porta);

// After a print order: a network printer that paused during it holds labels it has not
// printed; the operator's note says how many may be missing. Empty otherwise.
QString avisoPausaDuranteImpressao(const QString& porta);

}  // namespace preetiqueta

#pragma once

#include <QString>

#include "platform/core/datetime.h"

// What was received, produced and is still to be produced from one traced reception item.
struct TRastreioOrigem {
    double idOrdemRecebimento = 0;
    platform::DateTime dataRecebimento;
    double idRastreioOrigem = 0;
    double pesoRecepcionado = 0;
    double pesoProduzido = 0;
    double saldoProduzir = 0;
    QString unidadeMedida;
};

// The balance of a traced reception item, on the alias Data_Base; all zero or empty when
// the item has no box yet. Raises on a database error.
TRastreioOrigem SaldoRastreioOrigem(double idRastreioOrigem);

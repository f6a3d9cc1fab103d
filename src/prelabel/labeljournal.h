#pragma once

#include <QString>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/variant.h"

// The journal of pre-labels handed over to a printer (korva_pcp.pre_etiqueta_envio): a
// row is stored with its pre-label, in the same transaction, as pending; the worker
// marks it sent, with the bytes the printer took, or failed, with the port's message.
// A pre-label left pending (the station stopped mid-order) was never confirmed printed.
namespace labeljournal {

// The station a journal row belongs to: the name the module gives this workstation.
QString station();

// GUI thread, inside the transaction that stores the pre-label.
void recordHandOver(double idPreEtiqueta, const QString& porta, double idLayout);
// GUI thread: a pre-label stored earlier goes out again.
void markGoing(double idPreEtiqueta);
// Any thread: the label's outcome, written with the others of the next few tens of
// milliseconds in one transaction on the GUI thread.
void recordOutcome(double idPreEtiqueta, bool sent, qint64 bytes, const QString& message);
// GUI thread: writes the outcomes recorded so far now. Outcomes that cannot be written
// are dropped (their rows stay pending, offered again later) and the database's message
// is kept for the order's message.
void flushOutcomes();
// GUI thread: the message of the writes that failed since the last call, or empty.
QString takeFailure();
// GUI thread, once no label is going out any more: writes what is left and cancels the
// pending batch.
void close();

// A pre-label of this station stored but never confirmed printed (none of those this
// process is still sending).
struct Unconfirmed {
    double idPreEtiqueta = 0;
    QString codigoProduto;
    QString descricao;
    platform::DateTime dataCriacao;
    QString porta;
    double idLayout = 0;
    platform::Variant pecas;
    platform::Variant idTabelaPcp;
};
std::vector<Unconfirmed> unconfirmed();

// Takes the pre-labels back: their rows and journal rows go, in one transaction.
void takeBack(const std::vector<double>& ids);

}  // namespace labeljournal

#pragma once

#include <QString>
#include <vector>

// How a delivery to a port failed; each has its operator message.
enum class PortFailure {
    Connection,  // no output could be prepared for the name, or the raw job was refused
    Open,
    Send,
    Close,
};

QString portFailureMessage(PortFailure failure, const QString& port);

// The port names that mean the print-text channel of the selected printer; any other
// name goes to its device, network printer or file.
enum class TextChannelNames { Tsprn, TsprnAndPrn };
// How text goes to a device, network printer or file; the print-text channel always
// takes UTF-8.
enum class PortEncoding { Utf8, CodePage };

// Sends the text followed by CR LF to a port name: "GENERIC" (any case) as a raw
// document to the first installed printer whose name contains it (without the line
// end), the print-text channel, or the output of the name. The failures in the order
// they happened, none when the text went out; a failed write is still followed by the
// close.
std::vector<PortFailure> sendToPort(const QString& text, const QString& port, TextChannelNames textChannel,
                                    PortEncoding encoding);

// Sends printer commands, as UTF-8 followed by CR LF, to a port name; "TSPRN" alone is
// the print-text channel. Raises platform::Exception with the operator's message of the
// last failure (a failed close replaces a failed write). Returns the bytes the port took.
qsizetype EnviaDadosImpressora(const QString& AData, const QString& APorta);

// Makes the first installed printer whose name contains ANome (ignoring case) the
// selected printer, then sends AData unchanged as a raw document to the selected
// printer. True when the whole document was handed over to the print server.
bool EnviaDadosSpooler(const QString& ANome, const QString& AData);

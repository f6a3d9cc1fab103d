/*
 * Replaces each ^XF of a format with the commands stored under its name, and collects the data
 * meant for the numbered fields. The result holds pointers, not copies, so it also keeps what they
 * point into.
 */
#include "storedformat.h"

#include <optional>

namespace virtualprinter {

namespace {

// The data each numbered field of the format itself gives, read field by field.
QHash<int, QByteArray> numberedFieldData(const std::vector<ZplCommand>& commands) {
    QHash<int, QByteArray> values;
    std::optional<int> number;
    char hex = '\0';  // none
    QByteArray data;
    for (const ZplCommand& c : commands) {
        const QByteArray name = c.name();
        if (name == "^FN") {
            number = c.number(0, 0);
        } else if (name == "^FH") {
            hex = c.parameters.isEmpty() ? '_' : c.parameters[0];
        } else if (name == "^FD" || name == "^FV") {
            data += c.parameters;
        } else if (name == "^FS") {
            // Decoding waits for ^FS, when the data is whole: ^FN1^FH^FDA_42^FS gives 1 → "AB".
            // Fields without a number are dropped, and a repeated number keeps its last data.
            if (number) values[*number] = hex ? hexDecoded(data, hex) : data;
            number.reset();
            hex = '\0';
            data.clear();
        }
    }
    return values;
}

}  // namespace

ExpandedFormat expandFormat(QByteArrayView format, const PrinterMemory& memory) {
    ExpandedFormat expanded;
    expanded.own = splitCommands(format);
    // The pointers taken here lead into own, which must not be changed afterwards.
    for (const ZplCommand& c : expanded.own) {
        if (c.name() != "^XF") {
            expanded.commands.push_back({&c, false});
            continue;
        }
        expanded.recalls = true;
        const QString name = PrinterMemory::objectName(c.parameter(0), ".ZPL");
        StoredFormat stored = memory.format(name);
        if (!stored) {
            expanded.notes << QStringLiteral("not drawn: ^XF %1 (no such format is stored)").arg(name);
            continue;
        }
        // One level only: an ^XF inside the stored format is passed on as it is.
        for (const ZplCommand& r : *stored) expanded.commands.push_back({&r, true});
        expanded.recalledFormats.push_back(std::move(stored));
    }
    if (expanded.recalls) expanded.fieldValues = numberedFieldData(expanded.own);
    return expanded;
}

}  // namespace virtualprinter

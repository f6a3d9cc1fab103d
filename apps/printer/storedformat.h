#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QStringList>
#include <vector>

#include "printermemory.h"

namespace virtualprinter {

// A command of a label as it is drawn, and whether it came from a recalled format.
struct LabelCommand {
    const ZplCommand* command;
    bool recalled;
};

// A format with the stored formats it recalls (^XF) put in their place. The format's own
// fields with a field number (^FN) then fill the recalled fields of that number instead
// of printing themselves.
struct ExpandedFormat {
    std::vector<ZplCommand> own;
    std::vector<StoredFormat> recalledFormats;  // keeps what `commands` points into
    std::vector<LabelCommand> commands;
    bool recalls = false;
    QHash<int, QByteArray> fieldValues;  // ^FN number → its data, ^FH applied
    QStringList notes;
};

ExpandedFormat expandFormat(QByteArrayView format, const PrinterMemory& memory);

}  // namespace virtualprinter

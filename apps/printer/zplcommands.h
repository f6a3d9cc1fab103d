#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace virtualprinter {

// One ZPL command as it stands in a format: its prefix and upper-case code ("^", "FO")
// and the raw bytes of its parameters up to the next command.
struct ZplCommand {
    char prefix;
    QByteArray code;
    QByteArray parameters;

    QByteArray name() const { return prefix + code; }
    // The parameter at `index` (comma separated); empty when the command has fewer.
    QByteArray parameter(qsizetype index) const;
};

// The commands of a format. Carriage returns and line feeds are dropped first, as the
// printer does; bytes before the first command are ignored.
std::vector<ZplCommand> splitCommands(QByteArrayView format);

}  // namespace virtualprinter

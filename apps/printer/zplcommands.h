#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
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
    // Everything after the `index`-th comma: the data that follows a command's settings.
    QByteArray rest(qsizetype index) const;
    // A number parameter as the printer reads it: its whole part ("400.5" is 400), or
    // `otherwise` when it is empty or no number.
    int number(qsizetype index, int otherwise) const;
    // The first character of a parameter in upper case, or `otherwise` when it is empty.
    char letter(qsizetype index, char otherwise) const;
    // A Y/N parameter; `otherwise` when it is empty.
    bool flag(qsizetype index, bool otherwise) const;
};

// The whole part of a number as the printer reads it, or nothing when `text` holds none.
std::optional<int> zplNumber(QByteArrayView text);

// ^FH: the indicator and two hexadecimal digits stand for one byte.
QByteArray hexDecoded(const QByteArray& data, char indicator);

// The commands of a format, in order. Carriage returns and line feeds are dropped, as the
// printer does, except inside binary graphic data (^GFB), which is taken by its count;
// bytes before the first command are ignored, and ^CC/^CT change the prefixes. Field
// data (^FD, ^FV) runs to the next caret or to a tilde that starts a two-letter command.
std::vector<ZplCommand> splitCommands(QByteArrayView format);

}  // namespace virtualprinter

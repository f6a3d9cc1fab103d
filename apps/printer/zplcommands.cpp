#include "zplcommands.h"

#include <QList>

namespace virtualprinter {

namespace {

bool isPrefix(char c) { return c == '^' || c == '~'; }

// ^A takes its font name as the next character ("^A0N,30,30"); ^A@ names a font file.
qsizetype codeLength(QByteArrayView bytes, qsizetype at) {
    const bool fontCommand = (bytes[at] == 'A' || bytes[at] == 'a') && bytes.at(at - 1) == '^';
    if (fontCommand && (at + 1 >= bytes.size() || bytes[at + 1] != '@')) return 1;
    return std::min<qsizetype>(2, bytes.size() - at);
}

}  // namespace

QByteArray ZplCommand::parameter(qsizetype index) const {
    return parameters.split(',').value(index);
}

std::vector<ZplCommand> splitCommands(QByteArrayView format) {
    QByteArray bytes = format.toByteArray();
    bytes.replace('\r', QByteArray()).replace('\n', QByteArray());
    std::vector<ZplCommand> commands;
    qsizetype at = 0;
    while (at < bytes.size() && !isPrefix(bytes[at])) ++at;
    while (at < bytes.size()) {
        const char prefix = bytes[at++];
        const qsizetype length = codeLength(bytes, at);
        const QByteArray code = bytes.mid(at, length).toUpper();
        at += length;
        qsizetype end = at;
        while (end < bytes.size() && !isPrefix(bytes[end])) ++end;
        commands.push_back({prefix, code, bytes.mid(at, end - at)});
        at = end;
    }
    return commands;
}

}  // namespace virtualprinter

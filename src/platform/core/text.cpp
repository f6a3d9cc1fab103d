#include "platform/core/text.h"

namespace platform {

namespace {
bool isBlank(QChar c) { return c.unicode() <= 32; }
}  // namespace

QString trimLeftBlanks(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && isBlank(text.at(start))) ++start;
    return text.mid(start);
}

QString trimRightBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && isBlank(text.at(end - 1))) --end;
    return text.left(end);
}

QString trimBlanks(const QString& text) { return trimLeftBlanks(trimRightBlanks(text)); }

QString upperAscii(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    }
    return out;
}

}  // namespace platform

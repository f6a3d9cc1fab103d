#pragma once

#include <QChar>
#include <QString>

namespace platform {

// The carriage return that joins the lines of operator messages.
inline constexpr QChar CR{u'\r'};

// Removes leading and trailing blanks and control characters (code 32 and below).
QString trimBlanks(const QString& text);
QString trimLeftBlanks(const QString& text);
QString trimRightBlanks(const QString& text);
// Turns only the ASCII letters a-z into capitals.
QString upperAscii(const QString& text);

}  // namespace platform

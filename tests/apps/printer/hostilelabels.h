#pragma once

#include <QByteArray>
#include <QRandomGenerator>

// Pieces of the hostile labels the robustness tests and printer_bench send.
namespace hostile {

// `count` words, "PALAVRA0 PALAVRA1 …".
inline QByteArray words(int count) {
    QByteArray text;
    for (int i = 0; i < count; ++i) text += "PALAVRA" + QByteArray::number(i % 100) + ' ';
    return text;
}

inline QByteArray repeated(const QByteArray& piece, int count) {
    QByteArray out;
    out.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// The same bytes each run.
inline QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(27);
    for (char& b : bytes) b = char(generator.bounded(256));
    return bytes;
}

}  // namespace hostile

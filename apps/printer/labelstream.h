#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace virtualprinter {

// Splits what one sender writes into formats (^XA … ^XZ, bytes kept as sent) and notes
// the host status queries (~HS) among them. A format may arrive in any number of pieces.
class LabelStream {
public:
    struct Arrived {
        std::vector<QByteArray> formats;
        int statusQueries = 0;
    };

    Arrived feed(QByteArrayView bytes);
    // The bytes of a format begun and not yet ended (empty when there is none).
    QByteArray unfinished() const;

private:
    QByteArray pending_;  // from the start of an open format, or the bytes not yet scanned
    qsizetype scanned_ = 0;
    bool inFormat_ = false;
};

}  // namespace virtualprinter

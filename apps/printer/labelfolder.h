#pragma once

#include <QDir>

#include "receivedlabel.h"

namespace virtualprinter {

// Keeps every label in a folder, numbered from 0001 in arrival order: the drawing as
// NNNN.png (one bit per dot, copies and notes in its text fields) and the bytes as NNNN.zpl.
class LabelFolder {
public:
    // Creates the folder when missing. Throws std::runtime_error when it cannot.
    LabelFolder(const QString& path, int dpi);

    // Returns the line that tells what was written. Throws std::runtime_error on a failed write.
    QString write(const ReceivedLabel& label);

private:
    QDir dir_;
    int dpi_;
    int count_ = 0;
};

}  // namespace virtualprinter

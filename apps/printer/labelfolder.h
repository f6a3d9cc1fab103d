#pragma once

#include <QDir>

#include "labelprinter.h"

namespace virtualprinter {

// Keeps every job in a folder, numbered from 0001 in arrival order: its bytes as
// NNNN.zpl and, for a label that prints, its drawing as NNNN.png (one bit per dot, copies
// and notes in its text fields). Each drawing is freed once written.
class LabelFolder {
public:
    // Creates the folder when missing. Throws std::runtime_error when it cannot.
    LabelFolder(const QString& path, int dpi);

    // Returns the line that tells what was written. Throws std::runtime_error on a failed write.
    QString write(const ReceivedLabel& label);

private:
    QDir dir_;
    LabelPrinter printer_;
    int count_ = 0;
};

}  // namespace virtualprinter

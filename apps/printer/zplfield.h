#pragma once

#include <QPainter>
#include <QPoint>
#include <QSizeF>

namespace virtualprinter {

// Where a field goes and how it is inked.
struct Placement {
    QPoint origin;          // dots on the label, label home and shift applied
    bool typeset = false;   // ^FT: origin is the baseline (text) or bottom (bar code) corner
    char orientation = 'N'; // N, R (90° clockwise), I (180°), B (270°)
    bool reverse = false;   // ^FR: the field turns what lies under it from black to white and back
};

// Prepares `painter` for a field drawn in its own frame, (0, 0) at the top left of its
// upright content of `size`; `anchor` is the point of that frame a ^FT origin names.
// Ink is black, or white for a white field; a reverse field inverts what it covers.
void beginField(QPainter& painter, const Placement& placement, QSizeF size, QPointF anchor, bool white = false);

}  // namespace virtualprinter

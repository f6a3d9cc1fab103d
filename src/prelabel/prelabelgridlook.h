#pragma once

#include <QColor>

#include "platform/ui/gridstyles.h"

namespace platform::ui {
class DataGrid;
}

namespace prelabel {

// Background of the columns the operator types into (cxStyle24).
inline const QColor kEditableColumnColor{0xFF, 0xF8, 0xB3};

// The grid look the three pre-label windows share (Main_StyleRepository).
platform::ui::GridStyles gridStyles();

// Puts that look on a grid: the styles, centred headers, columns sharing the width.
void applyGridLook(platform::ui::DataGrid& grid);

}  // namespace prelabel
